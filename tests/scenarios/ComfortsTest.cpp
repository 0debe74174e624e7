// The player's comforts, run headless through the real program: pause, the high score and the
// best runs, the floors reached, recorded runs and their replays.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"
#include "TestData.h"
#include "support/StageBuilder.h"

namespace fs = std::filesystem;

namespace {
// The day and the account, as the best runs write them.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string accountName() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? entry->pw_name : "";
}

// Each test's own folder, with the kept-file folders pointed into it: a run never touches the
// real home.
class Comforts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the running test keeps cases apart when they run as parallel
    // processes. It is emptied first because an aborted run never reaches TearDown.
    folder = fs::temp_directory_path() / ("comforts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(folder); }
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before its path is handed to a program run.
  std::string file(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  std::string data() const { return testdata::dataFolder().string(); }

  fs::path folder;
};

// Plays stage 1 with the given key timeline and stops at runMs; the dump then holds the state at
// that moment, so a test picks the instant it inspects by choosing runMs.
RunResult stageOne(const std::string& keys, int runMs) {
  return runGame(Scenario().withKeys(keys).withArgs({"--stage", "1", "--run-ms", std::to_string(runMs)}));
}
}  // namespace

// Play starts at 5000 ms; tick k falls at 5000 + 50k. P at 5200 pauses before tick 4 runs.
TEST_F(Comforts, PauseStopsThePlayTicksUntilPressedAgain) {
  // P is never let go in this timeline. The same count of 3 at both end times shows that the pause
  // lasts and that a held P does not toggle it again.
  for (int ms : {9000, 12000}) {
    RunResult held = stageOne("5200 P\n", ms);
    SCOPED_TRACE(held.stderrText);
    EXPECT_EQ(held.dump["tickCount"].asInt(), 3) << ms;
    EXPECT_TRUE(held.dump["paused"].asBool());
    EXPECT_FALSE(held.dump["timer1"].asBool());
    EXPECT_EQ(held.dump["state"].asString(), "ssIntro") << "the screen state stays that of play";
  }
  // P must be released at 5300 before the press at 8000 can count as a new one. Play resumes on
  // that release, not on the press: the first tick after the pause is at 8150, and (10000 - 8150)
  // / 50 + 1 = 38 ticks follow.
  RunResult resumed = stageOne("5200 P\n5300 -\n8000 P\n8100 -\n", 10000);
  EXPECT_FALSE(resumed.dump["paused"].asBool());
  EXPECT_TRUE(resumed.dump["timer1"].asBool());
  EXPECT_EQ(resumed.dump["tickCount"].asInt(), 3 + 38);  // P let go at 8100: ticks 8150 to 10000

  RunResult trace = runGame(Scenario().withKeys("5200 P\n5300 -\n8000 P\n8100 -\n").traced().withArgs(
      {"--stage", "1", "--run-ms", "8200"}));
  // Three lines come from the ticks at 5050, 5100 and 5150, and two from 8150 and 8200. Index 3 is
  // therefore the first line after the pause.
  ASSERT_EQ(trace.trace.size(), 3u + 2u);
  EXPECT_EQ(trace.trace[2]["time_ms"].asInt(), 5150);
  EXPECT_EQ(trace.trace[3]["time_ms"].asInt(), 8150) << "no trace line while paused";
}

TEST_F(Comforts, EscapeWhilePausedLeavesToTheTitle) {
  // P is released before Escape goes down, so the timeline tests Escape on its own during a pause.
  // The dump must show the pause cleared as well as the title, or the flag would carry over into
  // the next game.
  RunResult r = stageOne("5200 P\n5300 -\n6000 Escape\n6100 -\n", 6500);
  EXPECT_EQ(r.dump["state"].asString(), "ssTitle");
  EXPECT_FALSE(r.dump["paused"].asBool());
  EXPECT_EQ(r.dump["stage"].asInt(), 0);
}

// The high score starts at 10000 at every start, whatever an older game kept: stage 8 given up
// with Shift+Escape at 5200 ms, its ending's final tally (2998 points) raises nothing. A run
// with a stage given up is no best run, and the old high-score file stays as it was.
TEST_F(Comforts, TheHighScoreStartsAt10000AndAGivenUpRunIsNoBestRun) {
  const std::string keys = file("keys", "5200 Shift+Escape\n5250 -\n");
  for (const char* kept : {"23910\n", "garbled"}) {
    SCOPED_TRACE(kept);
    const std::string scoreFile = file("high-score", kept);
    RunResult run = runRaw({"--headless", "--data", data(), "--seed", "1", "--stage", "8", "--keys", keys,
                            "--high-score-file", scoreFile, "--run-ms", "30000", "--dump-state", path("end.json")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    Json end = Json::parse(readFile(path("end.json")));
    EXPECT_EQ(end["state"].asString(), "ssTitle");
    EXPECT_EQ(end["highScore"].asInt(), 10000);
    EXPECT_EQ(readFile(scoreFile), kept) << "the old file is only read";
    EXPECT_FALSE(fs::exists(folder / "best-runs")) << "a run with a stage given up is entered nowhere";
    RunResult next = runRaw({"--headless", "--data", data(), "--high-score-file", scoreFile, "--run-ms", "100",
                             "--dump-state", path("next.json")});
    ASSERT_EQ(next.exitCode, 0) << next.stderrText;
    EXPECT_EQ(Json::parse(readFile(path("next.json")))["highScore"].asInt(), 10000);
  }
  EXPECT_FALSE(fs::exists(folder / "data")) << "a headless run keeps nothing of its own";
}

// Two runs in a fresh home. The first: a room with one score item, walked over at once
// (facing 0 is right, Up steps forward), then the time limit (30000 ticks) ends it with 250;
// its final tally enters it in the best runs. The second start's title still shows 10000. (The
// papers and the tea set lie out of the way, so the room keeps the rules a stage file must.)
TEST_F(Comforts, AFinishedRunIsABestRunAndTheNextStartShows10000) {
  std::vector<std::uint8_t> room = StageBuilder({"#######", "#P.$..#", "#0123S#", "#abcY.#", "#######"}).facing(1, 1, 0).bytes();
  const std::string stage = path("room.dat");
  std::ofstream(stage, std::ios::binary).write(reinterpret_cast<const char*>(room.data()), static_cast<long>(room.size()));
  const std::string keys = file("keys", "5100 Up\n5900 -\n");
  const std::string scoreFile = path("high-score");  // none yet: a fresh home
  RunResult run = runRaw({"--headless", "--data", data(), "--seed", "1", "--stage-file", stage, "--keys", keys,
                          "--high-score-file", scoreFile, "--run-ms", "1515000", "--dump-state", path("end.json")});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  Json end = Json::parse(readFile(path("end.json")));
  EXPECT_EQ(end["state"].asString(), "ssContinue");
  EXPECT_EQ(end["highScore"].asInt(), 10000) << "250 raises no high score";
  const std::string kept = readFile((folder / "best-runs").string());
  const std::string line = "250\t" + today() + "\t1\t1\t-\t30000\t" + accountName() + "\n";
  EXPECT_EQ(kept.substr(kept.find('\n') + 1), line) << kept;
  EXPECT_FALSE(fs::exists(scoreFile)) << "no high score is kept";
  EXPECT_FALSE(fs::exists(folder / "floors-reached")) << "a stage file is none of the game's floors";

  RunResult next = runRaw({"--headless", "--data", data(), "--high-score-file", scoreFile, "--run-ms", "100",
                           "--dump-state", path("next.json")});
  ASSERT_EQ(next.exitCode, 0) << next.stderrText;
  EXPECT_EQ(Json::parse(readFile(path("next.json")))["highScore"].asInt(), 10000);
}

// The floors reached are kept; Up and Down on the title choose one of them, and the run starts
// there with no score. Floor 3 reached: Up goes 1 -> 2 -> 3 -> 1, Down the other way.
TEST_F(Comforts, ARunStartsAtAFloorAlreadyReached) {
  const std::string scoreFile = path("high-score");
  struct Case { const char* floors; std::vector<const char*> presses; int stage; };
  const Case cases[] = {
      {"3\n", {"Up", "Up"}, 3},
      {"3\n", {"Up", "Up", "Up"}, 1},
      {"3\n", {"Down"}, 3},
      {"3\n", {}, 1},
      {nullptr, {"Up", "Down", "Up"}, 1},  // nothing reached yet: no choice, Up and Down do nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    fs::remove(folder / "floors-reached");
    if (c.floors) file("floors-reached", c.floors);
    std::string timeline;
    int at = 1000;
    for (const char* key : c.presses) {
      timeline += std::to_string(at) + " " + key + "\n" + std::to_string(at + 100) + " -\n";
      at += 200;
    }
    timeline += std::to_string(at) + " Space\n" + std::to_string(at + 100) + " -\n";
    RunResult r = runRaw({"--headless", "--data", data(), "--seed", "1", "--keys", file("keys", timeline),
                          "--high-score-file", scoreFile, "--run-ms", std::to_string(at + 300), "--dump-state",
                          path("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    Json d = Json::parse(readFile(path("d.json")));
    EXPECT_EQ(d["state"].asString(), "ssIntro");
    EXPECT_EQ(d["stage"].asInt(), c.stage);
    EXPECT_EQ(d["player"]["score"].asInt(), 0);
  }
  // Stage 1 given up at once: stage 2's start is a floor reached, kept.
  fs::remove(folder / "floors-reached");
  RunResult on = runRaw({"--headless", "--data", data(), "--seed", "1", "--stage", "1", "--keys",
                         file("keys", "5200 Shift+Escape\n5250 -\n"), "--high-score-file", scoreFile, "--run-ms",
                         "16000"});
  ASSERT_EQ(on.exitCode, 0) << on.stderrText;
  EXPECT_EQ(readFile((folder / "floors-reached").string()), "2\n");
}

// A headless run raising the high score past 10000 keeps nothing without --high-score-file.
TEST_F(Comforts, HeadlessRunsKeepNoHighScoreOfTheirOwn) {
  std::string keys = "0 Z\n";  // Z held skips every intro
  // Each stage gets a slot of 10700 ms, with Shift+Escape 200 ms into it. A timeline line replaces
  // the whole set of held keys, so Z has to be named again 50 ms later. The last slot starts at
  // 74900, and the run to 93600 leaves 18500 ms after the final clear for the ending.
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
  // The walk mixes single keys, a two-key chord, releases and a pause from 7200 to 7900, so the
  // replay has to reproduce paused time as well as movement. P is let go by the line that presses
  // Down.
  const std::string keys = file("walk", "5100 Left\n5600 -\n5700 Up\n6300 Z\n6400 -\n7000 Right+X\n"
                                        "7200 P\n7300 -\n7900 P\n8000 Down\n9000 -\n");
  RunResult first = runRaw({"--headless", "--data", data(), "--seed", "11", "--stage", "2", "--keys", keys,
                            "--record", path("rec"), "--trace", path("first.jsonl"), "--run-ms", "12000"});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const std::string recording = readFile(path("rec"));
  EXPECT_EQ(recording.substr(0, recording.find('\n')), "# pimbrook seed 11 stage 2");

  // Neither --seed nor --stage is given here, so an equal trace depends on both being taken from
  // the recording's first line. Recording the replay at the same time checks that the output can
  // serve as input again without drifting.
  RunResult replay = runRaw({"--headless", "--data", data(), "--keys", path("rec"), "--trace", path("replay.jsonl"),
                             "--run-ms", "12000", "--record", path("again")});
  ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
  EXPECT_EQ(readFile(path("replay.jsonl")), readFile(path("first.jsonl")));
  // Two empty traces would also compare equal; this rules that out.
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
  // Stage 0 stands for a start at the title. No keys were pressed, so the header is the entire
  // recording.
  EXPECT_EQ(readFile(path("rec")), "# pimbrook seed 4 stage 0\n");
  RunResult replay = runRaw({"--headless", "--data", data(), "--keys", path("rec"), "--run-ms", "200",
                             "--dump-state", path("d.json")});
  EXPECT_EQ(Json::parse(readFile(path("d.json")))["state"].asString(), "ssTitle");
}

TEST_F(Comforts, BadRecordingsAndOptions) {
  RunResult unwritable = runRaw({"--headless", "--data", data(), "--run-ms", "100", "--record",
                                 path("no-such-folder/rec")});
  EXPECT_NE(unwritable.exitCode, 0);
  // Exit code 2 belongs to command-line mistakes. The option here is well formed and only the
  // writing fails, so the code must be neither 0 nor 2, and the missing folder must not be created
  // on the way.
  EXPECT_NE(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.stderrText.find("no-such-folder/rec"), std::string::npos) << unwritable.stderrText;
  EXPECT_FALSE(fs::exists(folder / "no-such-folder"));

  // The first two cases end the command line where a value is due. The third has a well-formed
  // header with a stage past 8, and the message must point at the line of the key file rather than
  // at an option.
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
