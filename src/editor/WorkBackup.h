#pragma once
#include <optional>
#include <string>

#include "stagefile/StageData.h"

// The work in progress kept beside the stage file (NAME.backup), written atomically every few
// changes, so a crash or a killed editor loses little. A clean save or a clean exit removes it;
// the editor offers it back when it opens the file again.
namespace editor {

class WorkBackup {
 public:
  // An editor that is not the first on its set keeps none (`active` false): the backups there
  // are the first editor's live work, never read, written over or removed from here.
  explicit WorkBackup(const std::string& stagePath, bool active = true) : path_(stagePath + ".backup"), active_(active) {}
  const std::string& path() const { return path_; }
  bool active() const { return active_; }

  // False with the reason when it could not be written.
  bool write(const stage::StageData& stage, std::string* why);
  // The stage it holds, when there is one that reads as a stage.
  std::optional<stage::StageData> read() const;
  void remove();

 private:
  std::string path_;
  bool active_;
};

}  // namespace editor
