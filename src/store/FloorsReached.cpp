/*
 * Keeps one number in a file and only raises it, with known_ holding the last value read or
 * written. When load() runs first, reach() can return early for a floor already kept, without
 * touching the disk. reach() reads the file again under the lock, since another game may have
 * written meanwhile. Once either of them finds a file it cannot use, refused_ stops writes for the
 * object's life.
 */
#include "store/FloorsReached.h"

#include <cstdio>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderLock.h"
#include "platform/files/KeptFile.h"
#include "store/HighScoreFile.h"
#include "store/UserFiles.h"

namespace {
constexpr int LastFloor = 8;
}

bool FloorsReachedFile::read(int& floor, std::string& why) {
  std::string text;
  bool absent = false;
  // Set before any return, so an absent or damaged file succeeds with floor 1.
  floor = 1;
  if (!readUserFile(path_, text, 64, absent, why)) return false;
  if (!absent && looksDamaged(text)) {
    // What a power cut before a sync leaves: kept beside, then taken as floor 1.
    keepDamagedCopy(path_, text);
    return true;
  }
  if (absent) return true;
  std::int32_t n = 0;
  if (!parseHighScore(text, n) || n < 1 || n > LastFloor) {
    why = "it does not hold a floor from 1 to 8";
    return false;
  }
  floor = n;
  return true;
}

int FloorsReachedFile::load() {
  if (path_.empty()) return 1;
  std::string why;
  int floor = 1;
  if (!read(floor, why)) {
    refused_ = true;
    std::fprintf(stderr, "pimbrook: %s: %s; the title offers floor 1 only\n", path_.c_str(), why.c_str());
    return 1;
  }
  known_ = floor;
  return floor;
}

void FloorsReachedFile::reach(int floor) {
  // A floor above LastFloor must not be written, as read() would refuse the file next time.
  if (path_.empty() || refused_ || floor <= known_ || floor > LastFloor) return;
  if (std::string why = makeUserFolder(path_); !why.empty()) {
    std::fprintf(stderr, "pimbrook: cannot keep the floors reached in %s: %s\n", path_.c_str(), why.c_str());
    return;
  }
  FolderLock lock(userFolderOf(path_), KeptFileLockWait);
  if (lock.timedOut()) return;  // kept in this run's memory; the next floor tries again
  std::string why;
  int kept = 1;
  if (!read(kept, why)) {
    refused_ = true;
    std::fprintf(stderr, "pimbrook: %s: %s; it is left as it is\n", path_.c_str(), why.c_str());
    return;
  }
  known_ = kept;
  if (kept >= floor) return;  // another game got as far meanwhile
  why = writeFileAtomically(path_, std::to_string(floor) + "\n");
  if (!why.empty()) {
    std::fprintf(stderr, "pimbrook: cannot keep the floors reached in %s: %s\n", path_.c_str(), why.c_str());
    return;
  }
  // Raised only after the write succeeded, so a failed one can be tried again by a later call.
  known_ = floor;
}
