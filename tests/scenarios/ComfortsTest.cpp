// The player's comforts, run headless through the real program: pause, the kept high score,
// recorded runs and their replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"
#include "TestData.h"
#include "support/StageBuilder.h"

namespace fs = std::filesystem;

namespace {
// Each test's own folder, with the kept-file folders pointed into it: a run never touches the
// real home.
class Comforts : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("comforts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string file(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  std::string data() const { return testdata::dataFolder().string(); }

  fs::path folder;
};

RunResult stageOne(const std::string& keys, int runMs) {
  return runGame(Scenario().withKeys(keys).withArgs({"--stage", "1", "--run-ms", std::to_string(runMs)}));
}
}  // namespace

// Play starts at 5000 ms; tick k falls at 5000 + 50k. P at 5200 pauses before tick 4 runs.
TEST_F(Comforts, PauseStopsThePlayTicksUntilPressedAgain) {
  for (int ms : {9000, 12000}) {
    RunResult held = stageOne("5200 P\n", ms);
    SCOPED_TRACE(held.stderrText);
    EXPECT_EQ(held.dump["tickCount"].asInt(), 3) << ms;
    EXPECT_TRUE(held.dump["paused"].asBool());
    EXPECT_FALSE(held.dump["timer1"].asBool());
    EXPECT_EQ(held.dump["state"].asString(), "ssIntro") << "the screen state stays that of play";
  }
  RunResult resumed = stageOne("5200 P\n5300 -\n8000 P\n8100 -\n", 10000);
  EXPECT_FALSE(resumed.dump["paused"].asBool());
  EXPECT_TRUE(resumed.dump["timer1"].asBool());
  EXPECT_EQ(resumed.dump["tickCount"].asInt(), 3 + 38);  // P let go at 8100: ticks 8150 to 10000

  RunResult trace = runGame(Scenario().withKeys("5200 P\n5300 -\n8000 P\n8100 -\n").traced().withArgs(
      {"--stage", "1", "--run-ms", "8200"}));
  ASSERT_EQ(trace.trace.size(), 3u + 2u);
  EXPECT_EQ(trace.trace[2]["time_ms"].asInt(), 5150);
  EXPECT_EQ(trace.trace[3]["time_ms"].asInt(), 8150) << "no trace line while paused";
}

TEST_F(Comforts, EscapeWhilePausedLeavesToTheTitle) {
  RunResult r = stageOne("5200 P\n5300 -\n6000 Escape\n6100 -\n", 6500);
  EXPECT_EQ(r.dump["state"].asString(), "ssTitle");
  EXPECT_FALSE(r.dump["paused"].asBool());
  EXPECT_EQ(r.dump["stage"].asInt(), 0);
}

// Stage 8 cleared by Shift+Escape at 5200 ms: its ending's final tally raises the run's high
// score of 2000 at 23700 ms, and the title shows the new one from 27700 ms. A stage given up
// is no record: the kept file stays as it was.
TEST_F(Comforts, HighScoreFileIsReadAtStartAndNotRaisedBySkipping) {
  const std::string keys = file("keys", "5200 Shift+Escape\n5250 -\n");
  struct Case { const char* kept; int startsWith; const char* saidPart; bool raised; };
  const Case cases[] = {
      {"2000\n", 2000, nullptr, true},
      {"garbled", 10000, "does not hold a high score", false},  // 10000 is never beaten here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    const std::string scoreFile = file("score", c.kept);
    RunResult run = runRaw({"--headless", "--data", data(), "--seed", "1", "--stage", "8", "--keys", keys,
                            "--high-score-file", scoreFile, "--run-ms", "30000", "--dump-state", path("end.json")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    Json end = Json::parse(readFile(path("end.json")));
    EXPECT_EQ(end["state"].asString(), "ssTitle");
    const std::string kept = readFile(scoreFile);
    if (c.raised) {
      EXPECT_GT(end["highScore"].asInt(), 2000) << "the run shows its high score";
      EXPECT_EQ(kept, c.kept) << "a run with a stage given up keeps no high score";
    } else {
      EXPECT_EQ(end["highScore"].asInt(), 10000);
      EXPECT_EQ(kept, c.kept) << "a garbled file is replaced only by a new high score";
    }
    if (c.saidPart) {
      size_t at = run.stderrText.find(c.saidPart);
      EXPECT_NE(at, std::string::npos) << run.stderrText;
      EXPECT_EQ(run.stderrText.find(c.saidPart, at + 1), std::string::npos) << "said once: " << run.stderrText;
    }
    RunResult next = runRaw({"--headless", "--data", data(), "--high-score-file", scoreFile, "--run-ms", "100",
                             "--dump-state", path("next.json")});
    ASSERT_EQ(next.exitCode, 0) << next.stderrText;
    EXPECT_EQ(Json::parse(readFile(path("next.json")))["highScore"].asInt(), c.startsWith);
  }
  EXPECT_FALSE(fs::exists(folder / "data")) << "a headless run keeps no high score of its own";
}

// A score earned in play is kept: a room with one score item, walked over at once (facing 0 is
// right, Up steps forward), then the time limit (30000 ticks) ends the run; the game over's
// final tally raises the kept score of 0.
TEST_F(Comforts, HighScoreEarnedInPlayIsKept) {
  std::vector<std::uint8_t> room = StageBuilder({"#######", "#P.$..#", "#0123S#", "#abcY.#", "#######"}).facing(1, 1, 0).bytes();
  const std::string stage = path("room.dat");
  std::ofstream(stage, std::ios::binary).write(reinterpret_cast<const char*>(room.data()), static_cast<long>(room.size()));
  const std::string keys = file("keys", "5100 Up\n5900 -\n");
  const std::string scoreFile = file("score", "0\n");
  RunResult run = runRaw({"--headless", "--data", data(), "--seed", "1", "--stage-file", stage, "--keys", keys,
                          "--high-score-file", scoreFile, "--run-ms", "1515000", "--dump-state", path("end.json")});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  Json end = Json::parse(readFile(path("end.json")));
  EXPECT_EQ(end["state"].asString(), "ssContinue");
  EXPECT_EQ(end["highScore"].asInt(), 250);
  EXPECT_EQ(readFile(scoreFile), std::to_string(end["highScore"].asInt()) + "\n");
}

// A headless run raising the high score past 10000 keeps nothing without --high-score-file.
TEST_F(Comforts, HeadlessRunsKeepNoHighScoreOfTheirOwn) {
  std::string keys = "0 Z\n";  // Z held skips every intro
  for (int stage = 0; stage < 8; ++stage) {
    int start = stage * 10700;
    keys += std::to_string(start + 200) + " Shift+Escape\n" + std::to_string(start + 250) + " Z\n";
  }
  RunResult raised = runGame(Scenario().withKeys(keys).withArgs({"--stage", "1", "--run-ms", "93600"}));
  EXPECT_GT(raised.dump["highScore"].asInt(), 10000);
  EXPECT_FALSE(fs::exists(folder / "data"));
  EXPECT_FALSE(fs::exists(folder / "config"));
}

// A recording names its seed and first stage; its replay takes them unless told otherwise, and
// gives the same trace.
TEST_F(Comforts, RecordingReplaysToTheSameTraceWithItsSeedAndStage) {
  const std::string keys = file("walk", "5100 Left\n5600 -\n5700 Up\n6300 Z\n6400 -\n7000 Right+X\n"
                                        "7200 P\n7300 -\n7900 P\n8000 Down\n9000 -\n");
  RunResult first = runRaw({"--headless", "--data", data(), "--seed", "11", "--stage", "2", "--keys", keys,
                            "--record", path("rec"), "--trace", path("first.jsonl"), "--run-ms", "12000"});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const std::string recording = readFile(path("rec"));
  EXPECT_EQ(recording.substr(0, recording.find('\n')), "# pimbrook seed 11 stage 2");

  RunResult replay = runRaw({"--headless", "--data", data(), "--keys", path("rec"), "--trace", path("replay.jsonl"),
                             "--run-ms", "12000", "--record", path("again")});
  ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
  EXPECT_EQ(readFile(path("replay.jsonl")), readFile(path("first.jsonl")));
  EXPECT_FALSE(readFile(path("first.jsonl")).empty());
  EXPECT_EQ(readFile(path("again")), recording) << "a replay records the same run";

  // Options on the command line win over the recording's line.
  RunResult other = runRaw({"--headless", "--data", data(), "--keys", path("rec"), "--seed", "5", "--stage", "3",
                            "--run-ms", "100", "--record", path("other"), "--dump-state", path("other.json")});
  ASSERT_EQ(other.exitCode, 0) << other.stderrText;
  const std::string otherText = readFile(path("other"));
  EXPECT_EQ(otherText.substr(0, otherText.find('\n')), "# pimbrook seed 5 stage 3");
  EXPECT_EQ(Json::parse(readFile(path("other.json")))["stage"].asInt(), 3);
}

TEST_F(Comforts, ARecordingFromTheTitleReplaysFromTheTitle) {
  RunResult r = runRaw({"--headless", "--data", data(), "--seed", "4", "--run-ms", "1000", "--record", path("rec")});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(readFile(path("rec")), "# pimbrook seed 4 stage 0\n");
  RunResult replay = runRaw({"--headless", "--data", data(), "--keys", path("rec"), "--run-ms", "200",
                             "--dump-state", path("d.json")});
  EXPECT_EQ(Json::parse(readFile(path("d.json")))["state"].asString(), "ssTitle");
}

TEST_F(Comforts, BadRecordingsAndOptions) {
  RunResult unwritable = runRaw({"--headless", "--data", data(), "--run-ms", "100", "--record",
                                 path("no-such-folder/rec")});
  EXPECT_NE(unwritable.exitCode, 0);
  EXPECT_NE(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.stderrText.find("no-such-folder/rec"), std::string::npos) << unwritable.stderrText;
  EXPECT_FALSE(fs::exists(folder / "no-such-folder"));

  struct Case { std::vector<std::string> args; const char* named; };
  const Case cases[] = {
      {{"--headless", "--record"}, "--record"},
      {{"--headless", "--high-score-file"}, "--high-score-file"},
      {{"--headless", "--keys", file("bad-start", "# pimbrook seed 1 stage 12\n")}, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    RunResult r = runRaw(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find(c.named), std::string::npos) << r.stderrText;
  }
}
