// Losing a stage: the spot-light frames, the game-over tally, the continue menu, the time limit.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/StageBuilder.h"

namespace {
// She walks over a score item into a doll standing below her, which costs a life every time
// her protection runs out, until the last one is gone.
std::vector<std::uint8_t> dollStage() {
  return StageBuilder({"################",
                       "#..............#",
                       "#......P.......#",
                       "#......$.......#",
                       "#......D.......#",
                       "#0123SabcY.....#",
                       "################"})
      .bytes();
}
const char* const WalkIntoTheDoll = "5000 Up\n5500 -\n";

// Builds one timeline entry: line(5100, "Z") gives "5100 Z" and a newline. Entries must be joined
// in rising time order, since a timeline that goes backwards is refused.
std::string line(int ms, const char* keys) { return std::to_string(ms) + " " + keys + "\n"; }

// Each call plays the game again from the start up to runMs. Tracing is optional because many
// tests need only the final dump.
RunResult dollRun(const std::string& keys, long long runMs, bool trace = false) {
  Scenario s = Scenario().withStage(dollStage()).withKeys(keys).withArgs({"--run-ms", std::to_string(runMs)});
  if (trace) s.traced();
  return runGame(s);
}

// When the last life went and when the game-over screen came, found once from a traced run.
struct Moments {
  // -1 means the moment was not seen in the trace; SetUp turns that into a failure before a test
  // computes times from it.
  int lastLifeMs = -1;
  int lastLifeTick = -1;
  int gameOverMs = -1;
  int menuMs() const { return gameOverMs + 7000; }
};

const Moments& moments() {
  // The static is filled on first use, so the 40-second traced run happens once per process. The
  // times hold for later runs only because the same stage and keys give the same game; keys added
  // by a test must therefore not change play before the last life is lost.
  static Moments m = [] {
    Moments found;
    RunResult r = dollRun(WalkIntoTheDoll, 40000, true);
    for (const Json& l : r.trace) {
      // Testing for a negative value keeps the first trace line that matches; later lines also
      // show a life of 0.
      if (found.lastLifeMs < 0 && l["player"]["life"].asInt() == 0) {
        found.lastLifeMs = static_cast<int>(l["time_ms"].asInt());
        found.lastLifeTick = static_cast<int>(l["tickCount"].asInt());
      }
      if (found.gameOverMs < 0 && l["state"].asString() == "ssGameOver")
        found.gameOverMs = static_cast<int>(l["time_ms"].asInt());
    }
    return found;
  }();
  return m;
}

class GameOver : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs with
    // meaningless times.
    ASSERT_GT(moments().lastLifeMs, 0) << "the doll never took her last life";
    ASSERT_GT(moments().gameOverMs, moments().lastLifeMs);
  }
  static RunResult at(int ms, const std::string& keys = WalkIntoTheDoll) { return dollRun(keys, ms); }
};
}  // namespace

TEST_F(GameOver, LastLifeStopsTheMusicOnANormalFrameThenSpotLightFramesFollow) {
  // The run ends exactly when the game-over screen first appears, so the dump below describes that
  // moment and the trace holds the frames leading to it.
  RunResult r = dollRun(WalkIntoTheDoll, moments().gameOverMs, true);
  const Moments& m = moments();
  // Guards the checks inside the loop: without it they would pass unnoticed if no line carried the
  // last-life tick.
  bool seenLast = false;
  for (const Json& l : r.trace) {
    int tick = static_cast<int>(l["tickCount"].asInt());
    // Music still playing one tick earlier pins the stop to the very tick that took the last life.
    if (tick == m.lastLifeTick - 1) {
      EXPECT_TRUE(l["musicPlaying"].asBool());
    }
    if (tick == m.lastLifeTick) {
      seenLast = true;
      EXPECT_FALSE(l["musicPlaying"].asBool());
      EXPECT_EQ(soundsOf(l), std::vector<std::string>{"gameover.wav"});
    }
    if (tick > m.lastLifeTick && l["state"].asString() == "ssIntro") {
      EXPECT_TRUE(l["player"]["state"].asString() == "Dying" || l["player"]["state"].asString() == "Defeated");
      EXPECT_EQ(l["input"]["command"].asString(), "icNone") << "the keys are not polled any more";
    }
  }
  EXPECT_TRUE(seenLast);
  EXPECT_EQ(r.dump["state"].asString(), "ssGameOver");
  EXPECT_EQ(r.dump["outcome"].asInt(), 2);
  EXPECT_EQ(r.dump["carriedScore"].asInt(), 250);
  EXPECT_FALSE(r.dump["timer1"].asBool());
  EXPECT_TRUE(r.dump["timer2"].asBool());
}

TEST_F(GameOver, F9SeenByTheLastPollTogglesTheBackdropOnEverySpotLightFrame) {
  const Moments& m = moments();
  // Ticks are 50 ms apart, so holding F9 from 10 ms before to 10 ms after the last-life tick lets
  // just that one poll see it.
  std::string keys = std::string(WalkIntoTheDoll) + line(m.lastLifeMs - 10, "F9") + line(m.lastLifeMs + 10, "-");
  RunResult r = dollRun(keys, m.gameOverMs, true);
  int toggles = 0, frames = 0;
  bool previous = true;
  for (const Json& l : r.trace) {
    int tick = static_cast<int>(l["tickCount"].asInt());
    bool visible = l["backdropVisible"].asBool();
    // The last polled command stays in place once polling ends, so it acts again on each following
    // frame. The last-life frame is included in the count.
    if (tick >= m.lastLifeTick) {
      ++frames;
      if (visible != previous) ++toggles;
      EXPECT_EQ(l["input"]["command"].asString(), "icBackdrop");
    }
    previous = visible;
  }
  // The lower bound keeps the equality below from holding trivially with no frames counted.
  EXPECT_GT(frames, 100);
  EXPECT_EQ(toggles, frames);
}

TEST_F(GameOver, FinalTallyThenTheContinueMenu) {
  int g = moments().gameOverMs;
  struct Step { int ms; const char* state; std::vector<std::string> sounds; };
  // The rows at 6999 and 7000 fix the change to the menu to the exact millisecond. The sounds are
  // those in the dump at each end time, so an empty list means that nothing was played at that
  // step.
  const Step steps[] = {
      {g + 1000, "ssGameOver", {"scoreUP.wav"}},  // step 0: the high-score line
      {g + 2000, "ssGameOver", {"scoreUP.wav"}},  // step 1: the score line
      {g + 3000, "ssGameOver", {}},               // step 2: 250 does not beat 10000
      {g + 6999, "ssGameOver", {}},
      {g + 7000, "ssContinue", {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ms - g);
    RunResult r = at(s.ms);
    EXPECT_EQ(r.dump["state"].asString(), s.state);
    EXPECT_EQ(soundsOf(r.dump), s.sounds);
    EXPECT_EQ(r.dump["highScore"].asInt(), 10000);
  }
  // Opening the menu clears the carried score, which was 250 when the game-over screen came, along
  // with the tick count.
  RunResult menu = at(g + 7000);
  EXPECT_EQ(menu.dump["carriedScore"].asInt(), 0);
  EXPECT_EQ(menu.dump["tickCount"].asInt(), 0);
  EXPECT_EQ(menu.dump["menuSelection"].asInt(), 0);
}

TEST_F(GameOver, MenuHighlightMovesOncePerPressAndWraps) {
  int m = moments().menuMs();  // menu polls at m + 80, m + 160 ...
  // Presses are timed around the polls: Down at 100 is first seen at 160, and its release at 500
  // is seen at 560, so the press at 600 counts as new at 640. The selection goes 0, 1, 2, 0 on
  // Down, then 2, 1 on Up.
  std::string keys = std::string(WalkIntoTheDoll) + line(m + 100, "Down") + line(m + 500, "-") +
                     line(m + 600, "Down") + line(m + 700, "-") + line(m + 900, "Down") + line(m + 1000, "-") +
                     line(m + 1100, "Up") + line(m + 1200, "-") + line(m + 1300, "Up") + line(m + 1400, "-");
  struct Case { int after; int selection; std::vector<std::string> sounds; };
  const Case cases[] = {
      {160, 1, {"SELECT.WAV"}},  // first poll of Down
      {480, 1, {}},              // still held: no more moves
      {640, 2, {"SELECT.WAV"}},
      {960, 0, {"SELECT.WAV"}},  // Down from the last entry wraps to the first
      {1120, 2, {"SELECT.WAV"}}, // Up from the first wraps to the last
      {1360, 1, {"SELECT.WAV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // Each case is a new run that stops on the poll under test, so the dump shows the sound of
    // that poll and not of an earlier one.
    RunResult r = at(m + c.after, keys);
    EXPECT_EQ(r.dump["state"].asString(), "ssContinue");
    EXPECT_EQ(r.dump["menuSelection"].asInt(), c.selection);
    EXPECT_EQ(soundsOf(r.dump), c.sounds);
  }
}

TEST_F(GameOver, ContinueDecidesOnReleaseAndReplaysTheStageWithScoreZero) {
  int m = moments().menuMs();
  std::string keys = std::string(WalkIntoTheDoll) + line(m + 100, "Z") + line(m + 300, "-");
  RunResult held = at(m + 300, keys);
  EXPECT_EQ(held.dump["state"].asString(), "ssContinue");
  RunResult r = at(m + 320, keys);
  EXPECT_EQ(r.dump["state"].asString(), "ssIntro");
  EXPECT_EQ(r.dump["stage"].asInt(), 1);
  EXPECT_EQ(r.dump["tickCount"].asInt(), 0);
  EXPECT_EQ(r.dump["outcome"].asInt(), 0);
  EXPECT_EQ(r.dump["player"]["score"].asInt(), 0);
  EXPECT_EQ(r.dump["player"]["life"].asInt(), 3);
  // The stage file was read again: the score item is back, before the papers and the shortcake.
  ASSERT_EQ(r.dump["items"].size(), 6u);
  EXPECT_EQ(r.dump["items"][0]["cellY"].asInt(), 3);
  EXPECT_EQ(soundsOf(r.dump), std::vector<std::string>{"DECIDE.WAV"});
}

TEST_F(GameOver, SecondEntryGoesToTheTitleAndThirdQuits) {
  int m = moments().menuMs();
  // Down is seen at 160 and moves to entry 1; Z is seen at 240 and its release at 320 decides. The
  // quit timeline uses Up instead, which wraps from entry 0 to entry 2 with a single press.
  std::string title = std::string(WalkIntoTheDoll) + line(m + 100, "Down") + line(m + 200, "Z") + line(m + 300, "-");
  RunResult r = at(m + 400, title);
  EXPECT_EQ(r.dump["state"].asString(), "ssTitle");
  EXPECT_EQ(r.dump["stage"].asInt(), 0);
  EXPECT_EQ(r.dump["window"].asString(), "open");

  std::string quit = std::string(WalkIntoTheDoll) + line(m + 100, "Up") + line(m + 200, "Z") + line(m + 300, "-");
  // The limit lies far past the decision, so a final time of m + 320 can only come from the closed
  // window ending the run early.
  RunResult q = at(m + 5000, quit);
  EXPECT_EQ(q.exitCode, 0);
  EXPECT_EQ(q.dump["window"].asString(), "closed");
  EXPECT_FALSE(q.dump["timer2"].asBool());
  EXPECT_EQ(q.dump["time_ms"].asInt(), m + 320);  // the run ended with the window
}

// Return chooses as Space does, at its press; held from before the menu it chooses nothing
// until pressed again.
TEST_F(GameOver, ReturnChoosesInTheContinueMenu) {
  const int m = moments().menuMs();
  struct Case { std::string keys; int at; const char* state; int stage; };
  const Case cases[] = {
      {line(m + 100, "Return") + line(m + 200, "-"), m + 170, "ssIntro", 1},
      {line(m + 100, "Down") + line(m + 200, "-") + line(m + 300, "Return") + line(m + 400, "-"), m + 400, "ssTitle", 0},
      {line(m - 500, "Return") + line(m + 400, "-"), m + 380, "ssContinue", 1},  // held from before: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunResult r = at(c.at, std::string(WalkIntoTheDoll) + c.keys);
    EXPECT_EQ(r.dump["state"].asString(), c.state);
    EXPECT_EQ(r.dump["stage"].asInt(), c.stage);
  }
}

TEST_F(GameOver, ZFromTheLastPlayPollDecidesAtTheMenusFirstPoll) {
  // Only a stage start resets the keyboard record: the last poll of play saw Z, so the menu's
  // first poll sees it released and takes the first entry at once.
  const Moments& mo = moments();
  std::string keys = std::string(WalkIntoTheDoll) + line(mo.lastLifeMs - 10, "Z") + line(mo.lastLifeMs + 10, "-");
  // The menu first polls 80 ms after it opens. Ending there leaves no room for a second poll, so
  // the decision must come from the state carried over from play.
  RunResult r = at(mo.menuMs() + 80, keys);
  EXPECT_EQ(r.dump["state"].asString(), "ssIntro");
  EXPECT_EQ(soundsOf(r.dump), std::vector<std::string>{"DECIDE.WAV"});
}

TEST(TimeLimit, GameOverAfterThirtyThousandTicksWithLifeLeft) {
  std::vector<std::uint8_t> room = StageBuilder({"################", "#.P.0123SabcY..#", "################"}).bytes();
  RunResult before = runGame(Scenario().withStage(room).withArgs({"--run-ms", "1504950"}));
  EXPECT_EQ(before.dump["tickCount"].asInt(), 29999);
  EXPECT_TRUE(before.dump["timer1"].asBool());
  RunResult at = runGame(Scenario().withStage(room).withArgs({"--run-ms", "1505000"}));
  EXPECT_EQ(at.dump["state"].asString(), "ssGameOver");
  EXPECT_EQ(at.dump["tickCount"].asInt(), 30000);
  EXPECT_EQ(at.dump["player"]["life"].asInt(), 3);
  EXPECT_FALSE(at.dump["timer1"].asBool());
}
