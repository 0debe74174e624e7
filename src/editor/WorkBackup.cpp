#include "editor/WorkBackup.h"

#include "platform/files/AtomicFile.h"

namespace editor {

bool WorkBackup::write(const stage::StageData& stage, std::string* why) { return stage::saveFile(path_, stage, why); }

std::optional<stage::StageData> WorkBackup::read() const {
  std::string why;
  return stage::loadFile(path_, &why);
}

void WorkBackup::remove() { removeKeptFile(path_); }

}  // namespace editor
