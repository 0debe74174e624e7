#pragma once
#include <string>

// An exclusive lock on a folder for as long as the object lives (flock on the folder itself,
// so no lock file is left beside the player's files). Two games on one machine that read a
// kept file again and write it under this lock do so one after the other, never both reading
// the old file first. The lock is advisory and waits for the other holder; a folder that
// cannot be locked (a file system without locks) is no error: locked() then says false.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};
