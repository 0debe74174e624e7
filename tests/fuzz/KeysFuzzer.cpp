// Arbitrary text as a --keys file. A timeline that parses must hold entries in time order,
// and every lookup must give the mask of the last entry at or before its time; a timeline
// that fails must say why in one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  KeyTimeline timeline;
  std::string error;
  if (!timeline.parse(text, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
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
