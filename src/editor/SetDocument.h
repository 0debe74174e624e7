#pragma once
#include <optional>
#include <string>
#include <vector>

#include "store/StageSet.h"

// A stage set opened in the editor (--edit FOLDER): its fields and its list of stage files.
// Every change to the list or the fields is written to set.conf at once (atomically), and a
// stage added is written as a new stage at once, so set.conf never names a missing file.
// A stage taken out of the set stays in the folder: nothing is deleted.
namespace editor {

class SetDocument {
 public:
  // Reads FOLDER/set.conf, or starts a new set of one new stage when the folder has none (the
  // folder is made). False with the reason when set.conf is there but is no set.conf.
  bool open(const std::string& folder, std::string& error);

  const std::string& folder() const { return folder_; }
  const stageset::Fields& fields() const { return fields_; }
  int count() const { return static_cast<int>(fields_.stages.size()); }
  std::string stagePath(int index) const { return folder_ + "/" + fields_.stages[index]; }

  // Each writes set.conf; false with the reason in error when that fails or the change
  // cannot be made (a ninth stage, the last one taken out, a move past the ends). A change
  // that is not written leaves the set as it was (and takes away the new file of an add).
  bool add(int after, std::string& error);     // a new stage after `after`, a name of its own
  bool remove(int index, std::string& error);  // out of the set, the file stays
  bool move(int index, int step, std::string& error);
  // Field 0 title, 1 author, 2 version, 3 licence.
  static const char* fieldName(int field);
  // Whether TYPED may join a field now holding TEXT: set.conf holds a field to its length in
  // characters, so the box counts them too (a UTF-8 character of several bytes counts once).
  static bool fieldTakes(const std::string& text, const std::string& typed);
  const std::string& field(int field) const;
  bool setField(int field, const std::string& text, std::string& error);

 private:
  // Writes CHANGED to set.conf and makes it the set; the set stays as it was when that fails.
  bool write(const stageset::Fields& changed, std::string& error);
  std::string folder_;
  stageset::Fields fields_;
  std::optional<std::string> confText_;  // set.conf as last read or written here; none when there was none
};

}  // namespace editor
