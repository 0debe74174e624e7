#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One stage held in memory: its bytes, and the name messages give it.
struct NamedStage {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// One stage as read for play.
struct StageRead {
  bool opened = false;  // false: its file could not be opened (why says why, when known)
  bool cut = false;     // its file goes on past anything a stage could be
  std::string name;     // its file, or the set's stage, for messages
  std::vector<std::uint8_t> bytes;
  std::string why;
  // From outside the data folder (a stage file, the editor, a set): played only when it keeps
  // every rule. The data folder's own stages are played as the game always has.
  bool mustKeepRules = false;
};

// Where a run's stages come from, by their numbers 1..count(): the data folder's eight, stage 1
// from a file (--stage-file) or from memory (the editor's play test), or a stage set's stages
// held in memory. Files are read when their stage starts, as the game always has.
class StageSource {
 public:
  StageSource() = default;  // the data folder's eight
  static StageSource firstFromFile(std::string path);
  static StageSource firstInMemory(NamedStage stage);
  static StageSource set(std::vector<NamedStage> stages);

  bool isSet() const { return isSet_; }
  int count() const { return isSet_ ? static_cast<int>(memory_.size()) : 8; }
  StageRead read(int number) const;

 private:
  bool isSet_ = false;
  std::string firstFile_;
  std::vector<NamedStage> memory_;  // a set's stages, or stage 1
};
