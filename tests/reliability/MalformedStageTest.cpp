// Every malformed stage file is refused by the readers and, run through the real program,
// ends it with the game's read-error message and exit status 4 (so does one the readers take
// that breaks a rule): no crash, no sanitizer report,
// nothing leaked (the sanitizer build fails the run on a leak).
#include <gtest/gtest.h>

#include "MalformedStages.h"
#include "ProgramRun.h"
#include "game/enemies/EnemyFactory.h"
#include "support/TestImages.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {
// These are matched as pieces of the dump's text with key and quotes included, so the words count
// only as the value of that field. Both errors share one caption.
const std::string ReadError = "\"text\": \"ファイル読み込みエラーが発生しました。\"";
const std::string OpenError = "\"text\": \"ファイルオープンエラーが発生しました。\"";
const std::string Caption = "\"caption\": \"Pimbrook  エラー\"";

// Status 4: a stage file not read; 0: the run ended as asked.
void expectCleanEnd(const ProgramRun& run, const std::string& what, int status = 4) {
  EXPECT_EQ(run.exitCode, status) << what << "\n" << run.stderrText;
  EXPECT_EQ(run.stderrText.find("Sanitizer"), std::string::npos) << what << "\n" << run.stderrText;
  EXPECT_EQ(run.stderrText.find("runtime error"), std::string::npos) << what << "\n" << run.stderrText;
}

class StageReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { installEnemyFactory(); }
  void SetUp() override {
    images = makeTestImageManager();
    theImageManager = images.get();
  }
  // The world is released while the image manager still exists; images frees the manager only
  // later, when the fixture is destroyed.
  void TearDown() override {
    resetWorld();
    theImageManager = nullptr;
  }
  std::unique_ptr<TZelkImageManager> images;
};

TEST_F(StageReaders, RefuseEveryMalformedFileAndReadTheControls) {
  for (const StageCase& c : malformedStages()) {
    resetWorld();
    StageLoad got = loadStageBytes(c.bytes, images.get());
    EXPECT_EQ(got, c.reads ? StageLoad::Ok : StageLoad::ReadError) << c.name;
  }
  resetWorld();
  EXPECT_EQ(loadStageBytes(hugeStage(), images.get()), StageLoad::ReadError) << "huge file";
  EXPECT_EQ(theActorList.count, ZelkActorList::MaxActors) << "the reader stops at the 17th enemy";
}

TEST(MalformedStageFiles, EndTheProgramWithTheReadErrorMessage) {
  std::string folder = freshFolder("malformed");
  for (const StageCase& c : malformedStages()) {
    std::string file = folder + "/" + c.name + ".dat";
    writeFile(file, c.bytes);
    ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-file", file, "--run-ms", "300"});
    const bool plays = c.reads && c.breaks.empty();
    expectCleanEnd(run, c.name, plays ? 0 : 4);
    // One the game could load but that breaks a rule is refused in the rule check's words.
    if (!c.breaks.empty()) {
      EXPECT_NE(run.stderrText.find("cannot play the stage file " + file + ": " + c.breaks), std::string::npos) << run.stderrText;
    }
    if (plays) {
      EXPECT_NE(run.dump.find("\"message\": null"), std::string::npos) << c.name << "\n" << run.dump;
      EXPECT_NE(run.dump.find("\"window\": \"open\""), std::string::npos) << c.name;
    } else {
      EXPECT_NE(run.dump.find(ReadError), std::string::npos) << c.name << "\n" << run.dump;
      EXPECT_NE(run.dump.find(Caption), std::string::npos) << c.name;
      EXPECT_NE(run.dump.find("\"window\": \"closed\""), std::string::npos) << c.name;
    }
  }
}

TEST(MalformedStageFiles, HugeFileEndsWithTheReadError) {
  std::string folder = freshFolder("huge");
  writeFile(folder + "/huge.dat", hugeStage());
  // No --run-ms is given, unlike in the table runs: the stage is refused while loading.
  ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-file", folder + "/huge.dat"});
  expectCleanEnd(run, "huge");
  EXPECT_NE(run.dump.find(ReadError), std::string::npos) << run.dump;
}

TEST(MalformedStageFiles, MissingFileEndsWithTheOpenError) {
  std::string folder = freshFolder("missing");
  // The folder is fresh and nothing writes this name, so opening fails before a byte is read, and
  // the message differs from that of a malformed file.
  ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-file", folder + "/nothing-here.dat"});
  expectCleanEnd(run, "missing");
  EXPECT_NE(run.dump.find(OpenError), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find(Caption), std::string::npos) << run.dump;
}

// A broken stage reached after a cleared stage (stage 2 of the data folder) ends the program
// the same way, with the first stage's world still loaded until the end.
TEST(MalformedStageFiles, BrokenNextStageAfterAClearedStage) {
  std::string data = copyOfData("next-stage");
  std::vector<unsigned char> cut = goodStage();
  // 700 bytes hold all 512 of the floors and 188 of the items, so the file breaks off inside the
  // item section.
  cut.resize(700);
  writeFile(data + "/dat/ZelkMap02.dat", cut);
  // Shift+Escape at 5100 ms clears stage 1 and is let go at 5200 ms; the run lasts long enough for
  // stage 2 to be loaded.
  std::string keys = "5100 Shift+Escape\n5200 -\n";
  writeFile(data + "/keys.txt", std::vector<unsigned char>(keys.begin(), keys.end()));
  ProgramRun run = runProgram(data, {"--data", data, "--stage", "1", "--keys", data + "/keys.txt", "--run-ms", "30000"});
  expectCleanEnd(run, "next stage");
  EXPECT_NE(run.dump.find(ReadError), std::string::npos) << run.dump;
  // Shows that the error came from the second stage and not from the first.
  EXPECT_NE(run.dump.find("\"stage\": 2"), std::string::npos) << run.dump;
}
}  // namespace
