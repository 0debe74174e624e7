// A set's change that cannot be written to set.conf (a full disk, a read-only folder) is said
// as "Not done": the set open in the editor must then be the set as it was, or the next change
// that can be written carries the failed one to the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/SetDocument.h"
#include "editor/StageEdit.h"
#include "stagefile/StageData.h"

namespace {
namespace fs = std::filesystem;

fs::path twoStageSet(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("set-document-failed-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* stageName : {"a.dat", "b.dat"}) stage::saveFile((folder / stageName).string(), editor::newStage());
  std::ofstream(folder / "set.conf") << "title = Two\nauthor = Me\nstage = a.dat\nstage = b.dat\n";
  return folder;
}

// From here on set.conf cannot be written: it is a link into a folder that is not there.
void breakSetConf(const fs::path& folder) {
  fs::remove(folder / "set.conf");
  fs::create_symlink("/nonexistent-folder-for-this-test/set.conf", folder / "set.conf");
}

TEST(SetDocumentFailedWrite, AChangeNotWrittenLeavesTheSetAsItWas) {
  struct Case {
    const char* name;
    std::function<bool(editor::SetDocument&, std::string&)> change;
  };
  const Case cases[] = {
      {"remove", [](editor::SetDocument& d, std::string& e) { return d.remove(1, e); }},
      {"move", [](editor::SetDocument& d, std::string& e) { return d.move(0, 1, e); }},
      {"add", [](editor::SetDocument& d, std::string& e) { return d.add(0, e); }},
      {"title", [](editor::SetDocument& d, std::string& e) { return d.setField(0, "Renamed", e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = twoStageSet(c.name);
    editor::SetDocument doc;
    std::string error;
    ASSERT_TRUE(doc.open(folder.string(), error)) << error;
    breakSetConf(folder);
    EXPECT_FALSE(c.change(doc, error));
    EXPECT_EQ(doc.count(), 2);
    EXPECT_EQ(doc.fields().stages, (std::vector<std::string>{"a.dat", "b.dat"}));
    EXPECT_EQ(doc.fields().title, "Two");
    fs::remove_all(folder);
  }
}

// Ctrl+N writes the new stage before set.conf names it: when set.conf cannot be written the
// new file is taken away again, and the next add that can be written picks the same name.
TEST(SetDocumentFailedWrite, ASetConfLinkedToNothingIsNamedAtOpenAndLeftAlone) {
  const fs::path folder = twoStageSet("dangling");
  breakSetConf(folder);
  editor::SetDocument doc;
  std::string error;
  EXPECT_FALSE(doc.open(folder.string(), error));
  EXPECT_EQ(error, (folder / "set.conf").string() + ": a link to a file that is not there");
  EXPECT_TRUE(fs::is_symlink(folder / "set.conf"));
  EXPECT_FALSE(fs::exists(folder / "stage1.dat"));  // no new stage made for a set that was not opened
  fs::remove_all(folder);
}

TEST(SetDocumentFailedWrite, ANewStageThatCouldNotJoinTheSetLeavesNoFile) {
  const fs::path folder = twoStageSet("add-file");
  editor::SetDocument doc;
  std::string error;
  ASSERT_TRUE(doc.open(folder.string(), error)) << error;
  breakSetConf(folder);
  EXPECT_FALSE(doc.add(1, error));
  EXPECT_NE(error.find("set.conf"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder / "stage1.dat"));
  fs::remove(folder / "set.conf");  // set.conf back as it was read
  std::ofstream(folder / "set.conf") << "title = Two\nauthor = Me\nstage = a.dat\nstage = b.dat\n";
  EXPECT_TRUE(doc.add(1, error)) << error;
  EXPECT_EQ(doc.fields().stages, (std::vector<std::string>{"a.dat", "b.dat", "stage1.dat"}));
  fs::remove_all(folder);
}

}  // namespace
