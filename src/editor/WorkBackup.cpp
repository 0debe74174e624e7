/*
 * Guards each file operation with the active flag, so an inactive backup never touches the disk.
 */
#include "editor/WorkBackup.h"

#include "platform/files/AtomicFile.h"

namespace editor {

// Inactive counts as success and leaves why untouched.
bool WorkBackup::write(const stage::StageData& stage, std::string* why) { return !active_ || stage::saveFile(path_, stage, why); }

std::optional<stage::StageData> WorkBackup::read() const {
  if (!active_) return std::nullopt;
  std::string why;
  return stage::loadFile(path_, &why);
}

void WorkBackup::remove() {
  if (active_) removeKeptFile(path_);
}

}  // namespace editor
