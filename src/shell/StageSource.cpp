#include "shell/StageSource.h"

#include <cstdio>
#include <utility>

#include "platform/files/FileBytes.h"
#include "platform/files/GamePath.h"
#include "stagefile/StageData.h"

StageSource StageSource::firstFromFile(std::string path) {
  StageSource source;
  source.firstFile_ = std::move(path);
  return source;
}

StageSource StageSource::firstInMemory(NamedStage stage) {
  StageSource source;
  source.memory_.push_back(std::move(stage));
  return source;
}

StageSource StageSource::set(std::vector<NamedStage> stages) {
  StageSource source;
  source.isSet_ = true;
  source.memory_ = std::move(stages);
  return source;
}

namespace {
StageRead fromMemory(const NamedStage& stage) {
  StageRead read;
  read.opened = true;
  read.name = stage.name;
  read.bytes = stage.bytes;
  read.mustKeepRules = true;
  return read;
}

// Opened the way the game always has: no wait on a pipe, regular files only. Of a file longer
// than any stage only the start is read; it is then no stage.
StageRead fromFile(const std::string& path) {
  StageRead read;
  read.name = path;
  read.opened = readFileStart(path, read.bytes, stage::kMaxFileBytes, read.cut, &read.why);
  return read;
}
}  // namespace

StageRead StageSource::read(int number) const {
  if (isSet_) {
    if (number >= 1 && number <= count()) return fromMemory(memory_[number - 1]);
    StageRead none;
    none.name = "stage " + std::to_string(number) + " of the set";
    return none;
  }
  if (number == 1 && !memory_.empty()) return fromMemory(memory_.front());
  if (number == 1 && !firstFile_.empty()) {
    StageRead read = fromFile(firstFile_);
    read.mustKeepRules = true;
    return read;
  }
  char name[40];
  std::snprintf(name, sizeof name, ".\\dat\\ZelkMap%02d.dat", number);
  return fromFile(gamePath(name));
}
