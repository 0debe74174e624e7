#pragma once
#include <chrono>
#include <string>

// An exclusive lock on a folder for as long as the object lives (flock on the folder itself,
// so no lock file is left beside the player's files). Two games on one machine that read a
// kept file again and write it under this lock do so one after the other, never both reading
// the old file first. The lock is advisory; a folder that cannot be locked (a file system
// without locks) is no error: locked() then says false and timedOut() false.
class FolderLock {
 public:
  // Waits for the other holder for as long as it holds the lock.
  explicit FolderLock(const std::string& folder);
  // Waits at most `wait`: another program holding the folder (`flock -x FOLDER sleep 8`)
  // cannot freeze the game. timedOut() then says so and nothing is locked. Once a wait on a
  // thread ended so, later ones on that thread try once without waiting.
  FolderLock(const std::string& folder, std::chrono::milliseconds wait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool locked() const { return locked_; }
  bool timedOut() const { return timedOut_; }

 private:
  bool open(const std::string& folder);
  int fd_ = -1;
  bool locked_ = false;
  bool timedOut_ = false;
};

// How long the game waits for a kept file's folder before it keeps the change for this run only.
inline constexpr std::chrono::milliseconds KeptFileLockWait{2000};
