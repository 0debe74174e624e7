// Arbitrary bytes as a --keys file, read through the file reader the program uses (from an
// in-memory file, so no disk is touched). A timeline that parses must hold entries in time order,
// and every lookup must give the mask of the last entry at or before its time; a timeline
// that fails must say why in one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/input/Keys.h"

namespace {
// One in-memory file for the whole run, rewritten with each input.
const std::string& inputFile() {
  static const std::string path = [] {
    int fd = ::memfd_create("fuzz-keys", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

void rewrite(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = std::atoi(path.c_str() + sizeof("/proc/self/fd/") - 1);
  if (::ftruncate(fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = inputFile();
  rewrite(path, data, size);
  KeyTimeline timeline;
  std::string error;
  if (!timeline.loadFile(path, error)) {
    // One line, in printable characters only.
    if (error.empty()) std::abort();
    for (unsigned char c : error)
      if (c < 0x20 || c == 0x7F) std::abort();
    if (!timeline.entries().empty()) std::abort();  // a failed parse keeps nothing
    return 0;
  }
  const auto& entries = timeline.entries();
  const unsigned allKeys = (1u << static_cast<unsigned>(Key::Count)) - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].ms < 0 || (entries[i].mask & ~allKeys)) std::abort();
    if (i > 0 && entries[i].ms < entries[i - 1].ms) std::abort();
    // Several entries at one time: the last of them counts.
    std::size_t last = i;
    while (last + 1 < entries.size() && entries[last + 1].ms == entries[i].ms) ++last;
    if (timeline.maskAt(entries[i].ms) != entries[last].mask) std::abort();
    if (i == 0 && entries[0].ms > 0 && timeline.maskAt(entries[0].ms - 1) != 0) std::abort();
  }
  if (timeline.maskAt(INT64_MIN) != 0) std::abort();
  if (!entries.empty() && timeline.maskAt(INT64_MAX) != entries.back().mask) std::abort();
  return 0;
}
