#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// True for what a power cut before a sync leaves of a file: nothing, or only zero bytes. Such a
// kept file is taken as damaged rather than as a file the player wrote.
bool looksDamaged(std::string_view bytes);

// Keeps a copy of a damaged kept file beside it as PATH.damaged (through a link, the link's
// target's bytes); empty on success, else why not. The next write may then replace the file.
std::string keepDamagedCopy(const std::string& path, std::string_view bytes);

// One small text file the game keeps for the player (settings.conf, keys.conf): read once at
// start, then kept change by change as the player makes them.
//
// - A file the reader refuses (a folder, a pipe, too large, unreadable) is never written over:
//   said once, and the run's changes stay in memory.
// - A damaged file (looksDamaged) is said once, copied beside as PATH.damaged and replaced.
// - Each write is made under a lock on the folder, waited for at most KeptFileLockWait, after
//   reading the file again, so that two games each keep their own change (the caller merges).
// - Text past maxBytes, which the reader would refuse at the next start, is never written:
//   said once, the run's changes kept in memory.
// - A write that fails is said once a run, whatever the number of changes.
class KeptFile {
 public:
  enum class Read { Absent, Text, Refused, Damaged };
  // `what` names the contents in messages ("the settings", "the keys").
  KeptFile(std::string path, std::size_t maxBytes, std::string what);

  // The file at start: its text (Text), none there (Absent), refused with the reason in `why`
  // (the caller says it, in its own words), or damaged (said here; `text` empty).
  Read load(std::string& text, std::string& why);

  // Writes merge(now, fresh): `now` is the file's text read again under the lock, `fresh` true
  // when there is none to keep (absent or damaged). Nothing is written when the file was
  // refused at start or is refused now.
  using Merge = std::function<std::string(const std::string& now, bool fresh)>;
  void keep(const Merge& merge);

  const std::string& path() const { return path_; }

 private:
  Read read(std::string& text, std::string& why) const;
  void sayOnce(bool& said, const std::string& line);

  std::string path_, what_;
  std::size_t maxBytes_;
  bool refused_ = false;
  bool saidRefused_ = false, saidFailure_ = false, saidBusy_ = false, saidDamaged_ = false, saidTooLarge_ = false;
};
