// A stage file that cannot be opened or read: the game's message box, then the window closes
// and the program ends with status 4.
#include <gtest/gtest.h>

#include "ScenarioRunner.h"
#include "support/StageBuilder.h"

namespace {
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
  // The whole stage file is the player alone; after it is cleared the run goes on with the
  // data folder's stage 2.
  std::vector<std::uint8_t> room = StageBuilder({"#####", "#.P.#", "#####"}).bytes();
  RunResult r = runGame(Scenario().withStage(room).withKeys("6000 Shift+Escape\n6050 -\n").withArgs({"--run-ms", "16500"}));
  EXPECT_EQ(r.dump["stage"].asInt(), 2);
  EXPECT_EQ(r.dump["state"].asString(), "ssIntro");
  EXPECT_EQ(r.dump["player"]["cellX"].asInt(), 7);  // the test folder's plain stage
}
