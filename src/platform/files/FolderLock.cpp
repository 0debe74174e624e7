#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

bool FolderLock::open(const std::string& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd_ >= 0;
}

FolderLock::FolderLock(const std::string& folder) {
  if (!open(folder)) return;
  int result;
  do result = ::flock(fd_, LOCK_EX);
  while (result != 0 && errno == EINTR);
  locked_ = result == 0;
}

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait) {
  if (!open(folder)) return;
  // After one wait in vain, this thread (the game's main thread) tries only once: another
  // program holding the folder for minutes must not freeze the window at every change.
  thread_local bool waitedInVain = false;
  if (waitedInVain) wait = std::chrono::milliseconds(0);
  // flock has no timeout of its own: try, then try again a little later, until the time is up.
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      locked_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: no error
    if (std::chrono::steady_clock::now() >= until) {
      timedOut_ = waitedInVain = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}
