/*
 * Keeps a set of stages in a folder: its fields and the ordered list of its stage files, stored in
 * one conf file. open() comes first, as it fills in the folder and the text that later writes are
 * checked against. Each change is made on a copy of the fields and handed to write(), which takes
 * the copy over only once it is on disk, so a failed change leaves the fields as they were.
 */
#include "editor/SetDocument.h"

#include <filesystem>
#include <system_error>

#include "stagefile/StageData.h"
#include "editor/StageEdit.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"

namespace editor {
namespace fs = std::filesystem;

bool SetDocument::open(const std::string& folder, std::string& error) {
  // Without this, "sets/mine/" would give an empty filename() for the title below. A lone "/"
  // stays.
  folder_ = folder;
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  const std::string conf = folder_ + "/" + stageset::kConfName;
  std::error_code ec;
  if (fs::exists(conf, ec)) {
    std::string text, why;
    // The comma sets the error text first and then returns false.
    if (!readFileText(conf, text, stageset::kMaxConfBytes, &why)) return error = conf + ": " + why, false;
    if (!stageset::parseConf(text, fields_, why)) return error = conf + ": " + why, false;
    // Kept exactly as read, since write() compares the file with it.
    confText_ = text;
    // A stage file named but not there yet starts as a new stage when it is saved.
    return true;
  }
  // A set.conf that is a link to nothing is not a new set: say so, and leave the link alone.
  if (fs::is_symlink(conf, ec)) return error = conf + ": a link to a file that is not there", false;
  fs::create_directories(folder_, ec);
  if (ec) return error = folder_ + ": " + ec.message(), false;
  fields_ = {};
  // No text means no conf file is expected on disk when add() writes the first one.
  confText_.reset();
  fields_.title = fs::path(folder_).filename().string();
  if (!stageset::plainFieldText(fields_.title) || fields_.title.empty()) fields_.title = "New stage set";
  return add(-1, error);
}

bool SetDocument::write(const stageset::Fields& changed, std::string& error) {
  const std::string conf = folder_ + "/" + stageset::kConfName;
  // Another editor (or anyone) that wrote set.conf since: writing over it would lose its change.
  std::string now, why;
  std::error_code ec;
  // exists() follows links, so a link to nothing is seen only by is_symlink().
  const bool there = fs::exists(conf, ec) || fs::is_symlink(conf, ec);
  // Refuses when the file has appeared, has gone, or reads differently from the text last known.
  if (there != confText_.has_value() || (there && readFileText(conf, now, stageset::kMaxConfBytes, &why) && now != *confText_))
    return error = conf + " was changed since this editor read it (another editor?): open the set again to go on", false;
  const std::string text = stageset::confText(changed);
  why = writeFileAtomically(conf, text);
  if (!why.empty()) return error = conf + ": " + why, false;
  fields_ = changed;
  confText_ = text;
  return true;
}

// The new stage goes to index after + 1, so -1 puts it first.
bool SetDocument::add(int after, std::string& error) {
  if (count() >= stageset::kMaxStages) return error = "a set holds at most 8 stages", false;
  std::string name;
  std::error_code ec;
  // Takes the lowest free number. The list is checked too, because it may name a file not made
  // yet: with 1 on disk and 2 only listed, the new one is stage3.dat.
  for (int n = 1;; ++n) {
    name = "stage" + std::to_string(n) + ".dat";
    bool taken = fs::exists(folder_ + "/" + name, ec);
    for (const std::string& s : fields_.stages) taken = taken || s == name;
    if (!taken) break;
  }
  const std::string path = folder_ + "/" + name;
  std::string why;
  if (!stage::saveFile(path, newStage(), &why)) return error = path + ": " + why, false;
  stageset::Fields changed = fields_;
  changed.stages.insert(changed.stages.begin() + (after + 1), name);
  if (write(changed, error)) return true;
  // The new file could not join the set: it is taken away again, as nobody else knows it.
  fs::remove(path, ec);
  if (ec) error += "; " + path + " was made and stays: " + ec.message();
  return false;
}

// Takes the stage off the list only; its file stays in the folder. The index must be a valid one.
bool SetDocument::remove(int index, std::string& error) {
  if (count() <= 1) return error = "a set keeps at least one stage", false;
  stageset::Fields changed = fields_;
  changed.stages.erase(changed.stages.begin() + index);
  return write(changed, error);
}

// Swaps two entries, so a step of -1 or 1 moves the stage by one place; index 0 with step -1 gives
// -1 and is refused.
bool SetDocument::move(int index, int step, std::string& error) {
  const int to = index + step;
  if (to < 0 || to >= count()) return error = step < 0 ? "it is the first stage already" : "it is the last stage already", false;
  stageset::Fields changed = fields_;
  std::swap(changed.stages[index], changed.stages[to]);
  return write(changed, error);
}

// The order here must match the pointer tables in field() and setField(). The mask keeps the index
// within 0 to 3.
const char* SetDocument::fieldName(int field) {
  static const char* const names[] = {"title", "author", "version", "licence"};
  return names[field & 3];
}

// Counts characters, not bytes, and takes text that just reaches the limit.
bool SetDocument::fieldTakes(const std::string& text, const std::string& typed) {
  return stageset::characterCount(text) + stageset::characterCount(typed) <= stageset::kMaxFieldLength;
}

const std::string& SetDocument::field(int f) const {
  const std::string* fields[] = {&fields_.title, &fields_.author, &fields_.version, &fields_.licence};
  return *fields[f & 3];
}

bool SetDocument::setField(int f, const std::string& text, std::string& error) {
  if (!stageset::plainFieldText(text)) return error = "at most 120 characters, on one line", false;
  if (f == 0 && text.empty()) return error = "a set needs a title", false;
  stageset::Fields changed = fields_;
  std::string* fields[] = {&changed.title, &changed.author, &changed.version, &changed.licence};
  *fields[f & 3] = text;
  return write(changed, error);
}

}  // namespace editor
