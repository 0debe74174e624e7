// Two editors on one set: each holds its own copy of set.conf. A change written over a set.conf
// the other editor wrote since would lose the other's change with no word, so it is refused and
// said; set.conf keeps the other's change. A backup kept by an editor that is not the set's first
// is never read, written or removed: it is the first editor's live work.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/SetDocument.h"
#include "editor/StageEdit.h"
#include "editor/WorkBackup.h"
#include "stagefile/StageData.h"

namespace {
namespace fs = std::filesystem;

std::string textOf(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

TEST(SetDocumentTwoEditors, AChangeOverTheOtherEditorsChangeIsRefusedAndLosesNothing) {
  const fs::path folder = fs::temp_directory_path() / "set-document-two-editors";
  fs::remove_all(folder);
  fs::create_directories(folder);
  stage::saveFile((folder / "a.dat").string(), editor::newStage());
  std::ofstream(folder / "set.conf") << "title = Two\nstage = a.dat\n";
  editor::SetDocument first, second;
  std::string error;
  ASSERT_TRUE(first.open(folder.string(), error)) << error;
  ASSERT_TRUE(second.open(folder.string(), error)) << error;

  ASSERT_TRUE(first.add(0, error)) << error;  // stage1.dat
  const std::string written = textOf(folder / "set.conf");
  EXPECT_NE(written.find("stage = stage1.dat"), std::string::npos) << written;

  struct Case {
    const char* name;
    std::function<bool(editor::SetDocument&, std::string&)> change;
  };
  const Case cases[] = {
      {"add", [](editor::SetDocument& d, std::string& e) { return d.add(0, e); }},
      {"title", [](editor::SetDocument& d, std::string& e) { return d.setField(0, "Renamed", e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.change(second, error));
    EXPECT_NE(error.find("set.conf was changed since this editor read it"), std::string::npos) << error;
    EXPECT_EQ(textOf(folder / "set.conf"), written);
    EXPECT_EQ(second.fields().stages, std::vector<std::string>{"a.dat"});
  }
  EXPECT_FALSE(fs::exists(folder / "stage2.dat"));  // the refused add left no file
  // The first editor goes on: set.conf is still the one it wrote.
  EXPECT_TRUE(first.setField(1, "Me", error)) << error;
  fs::remove_all(folder);
}

TEST(SetDocumentTwoEditors, AnInactiveBackupIsNeverReadWrittenOrRemoved) {
  const fs::path folder = fs::temp_directory_path() / "set-document-live-backup";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string stagePath = (folder / "a.dat").string();
  editor::WorkBackup live(stagePath);
  std::string why;
  ASSERT_TRUE(live.write(editor::newStage(), &why)) << why;
  const std::string before = textOf(live.path());

  editor::WorkBackup other(stagePath, false);
  EXPECT_FALSE(other.read());
  stage::StageData changed = editor::newStage();
  changed.actors.clear();
  EXPECT_TRUE(other.write(changed, &why));
  other.remove();
  ASSERT_TRUE(fs::exists(live.path()));
  EXPECT_EQ(textOf(live.path()), before);
  fs::remove_all(folder);
}

}  // namespace
