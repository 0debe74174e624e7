#include "editor/WorkBackup.h"

#include <cstdio>

namespace editor {

bool WorkBackup::write(const stage::StageData& stage, std::string* why) { return stage::saveFile(path_, stage, why); }

std::optional<stage::StageData> WorkBackup::read() const {
  std::string why;
  return stage::loadFile(path_, &why);
}

void WorkBackup::remove() { std::remove(path_.c_str()); }

}  // namespace editor
