#include "platform/files/StaleTemporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;

namespace {
// The name the atomic writer's mkstemp gives: its own prefix and six letters or digits. Only
// that: a player's ".pimbrook-backup" or ".pimbrook-notes" is never taken for one of ours.
bool temporaryName(const std::string& name) {
  const std::size_t prefix = std::char_traits<char>::length(TemporaryPrefix);
  return name.size() == prefix + 6 && name.compare(0, prefix, TemporaryPrefix) == 0 &&
         std::all_of(name.begin() + static_cast<long>(prefix), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Every file (by device and inode) that a process we can see holds open; false when the
// system does not show them.
bool heldFiles(std::set<std::pair<dev_t, ino_t>>& held) {
  std::error_code ec;
  fs::directory_iterator processes("/proc", ec);
  if (ec || ::access("/proc/self/fd", R_OK) != 0) return false;
  for (fs::directory_iterator end; processes != end; processes.increment(ec)) {
    if (ec) return false;
    const std::string pid = processes->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::error_code fdError;
    for (fs::directory_iterator fd(processes->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd; fd.increment(fdError)) {
      struct stat st {};
      if (::stat(fd->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) held.insert({st.st_dev, st.st_ino});
    }
  }
  return true;
}
}  // namespace

int removeStaleTemporaries(const std::string& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec))
    if (temporaryName(it->path().filename().string())) found.push_back(it->path());
  if (found.empty()) return 0;  // the usual case: no need to look at the processes
  std::set<std::pair<dev_t, ino_t>> held;
  if (!heldFiles(held)) return 0;
  int removed = 0;
  for (const fs::path& path : found) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (held.count({st.st_dev, st.st_ino})) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}
