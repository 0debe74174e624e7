// A stage file that cannot be opened or read, or that breaks a rule: the game's message box,
// then the window closes and the program ends with status 4.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"
#include "TestData.h"
#include "support/StageBuilder.h"

namespace {
namespace fs = std::filesystem;
const char* const Caption = "Pimbrook  エラー";

void expectStageError(const RunResult& r, const std::string& text) {
  EXPECT_EQ(r.exitCode, 4);  // after the box, the status --help names for a stage not read
  // The box's words and the line naming the file, each said once as the program's own.
  size_t lines = 0;
  for (size_t at = 0; at < r.stderrText.size(); at = r.stderrText.find('\n', at) + 1, ++lines)
    EXPECT_EQ(r.stderrText.compare(at, 10, "pimbrook: "), 0) << r.stderrText;
  EXPECT_EQ(lines, 2u) << r.stderrText;
  EXPECT_EQ(r.dump["window"].asString(), "closed");
  ASSERT_FALSE(r.dump["message"].isNull());
  EXPECT_EQ(r.dump["message"]["caption"].asString(), Caption);
  EXPECT_EQ(r.dump["message"]["text"].asString(), text);
  EXPECT_NE(r.stderrText.find(text), std::string::npos) << r.stderrText;
  EXPECT_EQ(r.dump["time_ms"].asInt(), 0);  // nothing ran after it
}
}  // namespace

TEST(StageError, MissingStageFileGivesTheOpenError) {
  RunResult r = runGame(Scenario().withArgs({"--stage-file", "/nonexistent/ZelkMap01.dat"}));
  expectStageError(r, "ファイルオープンエラーが発生しました。");
}

TEST(StageError, TruncatedStageFilesGiveTheReadError) {
  std::vector<std::uint8_t> whole = StageBuilder({"#####", "#.P.#", "#####"}).bytes();
  // Cut inside the floors, inside the items, and inside the player's record.
  for (size_t length : {size_t(100), size_t(700), whole.size() - 2}) {
    SCOPED_TRACE(length);
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
    expectStageError(runGame(Scenario().withStage(cut)), "ファイル読み込みエラーが発生しました。");
  }
}

TEST(StageError, StageWithoutAPlayerIsAReadError) {
  expectStageError(runGame(Scenario().withStage(StageBuilder({"#####", "#...#", "#####"}).bytes())),
                   "ファイル読み込みエラーが発生しました。");
}

TEST(StageError, ContinuedStageFileIsReadAgain) {
  // The stage file is a small room; after it is cleared the run goes on with the data folder's
  // stage 2.
  std::vector<std::uint8_t> room = StageBuilder({"################", "#.P.0123SabcY..#", "################"}).bytes();
  RunResult r = runGame(Scenario().withStage(room).withKeys("6000 Shift+Escape\n6050 -\n").withArgs({"--run-ms", "16500"}));
  EXPECT_EQ(r.dump["stage"].asInt(), 2);
  EXPECT_EQ(r.dump["state"].asString(), "ssIntro");
  EXPECT_EQ(r.dump["player"]["cellX"].asInt(), 7);  // the test folder's plain stage
}

// A stage the game could load but that breaks rules (two papers missing): --stage-file refuses
// it with status 4 naming every rule broken, and --stage-set says the same words of it.
TEST(StageError, AStageThatBreaksRulesIsRefusedInTheRulesWords) {
  const std::vector<std::uint8_t> twoPapers = StageBuilder({"################", "#.P.01..SabcY..#", "################"}).bytes();
  const std::string rules =
      "rule 'papers' broken: paper 2 appears 0 times, not once; rule 'papers' broken: paper 3 appears 0 times, not once";
  RunResult file = runGame(Scenario().withStage(twoPapers));
  expectStageError(file, "ファイル読み込みエラーが発生しました。");
  EXPECT_NE(file.stderrText.find("stage.dat: " + rules + "\n"), std::string::npos) << file.stderrText;

  const fs::path set = fs::temp_directory_path() / ("rules-set-" + std::to_string(::getpid()));
  fs::create_directories(set);
  std::ofstream(set / "set.conf") << "title = Two papers\nstage = a.dat\n";
  testdata::writeBytes(set / "a.dat", twoPapers);
  RunResult played = runRaw({"--headless", "--data", testdata::dataFolder().string(), "--stage-set", set.string()});
  EXPECT_EQ(played.exitCode, 4);
  EXPECT_EQ(played.stderrText, "pimbrook: --stage-set: " + (set / "a.dat").string() + ": " + rules + "\n");
  fs::remove_all(set);
}
