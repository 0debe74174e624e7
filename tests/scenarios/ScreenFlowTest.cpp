// The screens from the title through a stage, its tally and the next intro, run headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScenarioRunner.h"

namespace {
bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

RunResult stageOneUntil(int ms, const std::string& keys = "") {
  return runGame(Scenario().withKeys(keys).withArgs({"--stage", "1", "--run-ms", std::to_string(ms)}));
}
}  // namespace

TEST(ScreenFlow, TitleWaitsWithTheMusicAndTheFirstHighScore) {
  RunResult r = runGame(Scenario().withArgs({"--run-ms", "3000"}));
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.dump["state"].asString(), "ssTitle");
  EXPECT_TRUE(r.dump["timer2"].asBool());
  EXPECT_FALSE(r.dump["timer1"].asBool());
  EXPECT_EQ(r.dump["stage"].asInt(), 0);
  EXPECT_EQ(r.dump["highScore"].asInt(), 10000);
  EXPECT_TRUE(r.dump["backdropVisible"].asBool());
  EXPECT_TRUE(r.dump["musicPlaying"].asBool());
  EXPECT_TRUE(r.dump["player"].isNull());
}

TEST(ScreenFlow, ZOnTheTitleLoadsStageOneWithSilentIntro) {
  // Title polls at 80, 160, 240 ...: the poll at 240 sees Z; the intro then waits.
  RunResult r = runGame(Scenario().withKeys("200 Z\n250 -\n").withArgs({"--run-ms", "500"}));
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.dump["state"].asString(), "ssIntro");
  EXPECT_EQ(r.dump["stage"].asInt(), 1);
  EXPECT_TRUE(r.dump["timer2"].asBool());
  EXPECT_FALSE(r.dump["musicPlaying"].asBool());
  EXPECT_EQ(r.dump["screenCount"].asInt(), 2);  // intro ticks at 340 and 440
  EXPECT_EQ(r.dump["player"]["score"].asInt(), 0);
}

TEST(ScreenFlow, ZHeldFromTheTitleSkipsTheIntroOnItsFirstTick) {
  RunResult r = runGame(Scenario().withKeys("200 Z\n").withArgs({"--run-ms", "390"}).traced());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // Z at the title poll of 240, the first intro tick at 340 starts play: one play tick at 390.
  EXPECT_TRUE(r.dump["timer1"].asBool());
  EXPECT_EQ(r.dump["tickCount"].asInt(), 1);
  EXPECT_TRUE(r.dump["musicPlaying"].asBool());
  EXPECT_FALSE(contains(traceSounds(r.trace), "Chime.wav"));
}

TEST(ScreenFlow, ChimeOnTheNinthIntroTick) {
  RunResult before = stageOneUntil(800);
  EXPECT_EQ(before.dump["screenCount"].asInt(), 8);
  EXPECT_TRUE(soundsOf(before.dump).empty());
  RunResult at = stageOneUntil(900);
  EXPECT_EQ(at.dump["screenCount"].asInt(), 9);
  EXPECT_EQ(soundsOf(at.dump), std::vector<std::string>{"Chime.wav"});
}

TEST(ScreenFlow, PlayStartsOnTheFiftiethIntroTick) {
  RunResult before = stageOneUntil(4999);
  EXPECT_TRUE(before.dump["timer2"].asBool());
  EXPECT_FALSE(before.dump["timer1"].asBool());
  EXPECT_FALSE(before.dump["musicPlaying"].asBool());
  RunResult at = stageOneUntil(5000);
  EXPECT_FALSE(at.dump["timer2"].asBool());
  EXPECT_TRUE(at.dump["timer1"].asBool());
  EXPECT_EQ(at.dump["tickCount"].asInt(), 0);
  EXPECT_TRUE(at.dump["musicPlaying"].asBool());
  EXPECT_EQ(stageOneUntil(6000).dump["tickCount"].asInt(), 20);
}

TEST(ScreenFlow, ZBeforeTheNinthIntroTickSkipsTheChime) {
  RunResult r = runGame(Scenario().withKeys("300 Z\n350 -\n").withArgs({"--stage", "1", "--run-ms", "2000"}).traced());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.dump["tickCount"].asInt(), 34);  // play from 300
  EXPECT_FALSE(contains(traceSounds(r.trace), "Chime.wav"));
}

// Shift+Escape at play tick 20 (6000 ms) clears the stage; the tally steps 4.5 s later, then
// once a second, and the next stage's intro follows 10.5 s after the clear.
class StageTally : public ::testing::Test {
 protected:
  static RunResult at(int ms) { return stageOneUntil(ms, "6000 Shift+Escape\n6050 -\n"); }
};

TEST_F(StageTally, ShiftEscapeClearsTheStage) {
  RunResult r = at(6000);
  EXPECT_EQ(r.dump["state"].asString(), "ssStageClear");
  EXPECT_FALSE(r.dump["timer1"].asBool());
  EXPECT_TRUE(r.dump["timer2"].asBool());
  EXPECT_FALSE(r.dump["musicPlaying"].asBool());
  EXPECT_EQ(soundsOf(r.dump), std::vector<std::string>{"stClear.wav"});
}

TEST_F(StageTally, StepsAddTheTimeAndLifeBonusesOnTime) {
  struct Step { int ms; int carried; std::vector<std::string> sounds; };
  const Step steps[] = {
      {10499, 0, {"stClear.wav"}},
      {10500, 0, {}},                       // step 0: the picture
      {11500, 0, {"scoreUP.wav"}},          // step 1: the play time
      {12499, 0, {"scoreUP.wav"}},
      {12500, 2380, {"scoreUP.wav"}},       // step 2: 2400 - 20 ticks
      {13500, 2380 + 600, {"scoreUP.wav"}}, // step 3: 3 lives x 200
      {16499, 2980, {}},
  };
  for (const Step& s : steps) {
    RunResult r = at(s.ms);
    SCOPED_TRACE(s.ms);
    EXPECT_EQ(r.dump["state"].asString(), "ssStageClear");
    EXPECT_EQ(r.dump["carriedScore"].asInt(), s.carried);
    EXPECT_EQ(soundsOf(r.dump), s.sounds);
    EXPECT_EQ(r.dump["highScore"].asInt(), 10000);
  }
}

TEST_F(StageTally, NextStageIntroCarriesTheScore) {
  RunResult r = at(16500);
  EXPECT_EQ(r.dump["state"].asString(), "ssIntro");
  EXPECT_EQ(r.dump["stage"].asInt(), 2);
  EXPECT_EQ(r.dump["tickCount"].asInt(), 0);
  EXPECT_EQ(r.dump["carriedScore"].asInt(), 2980);
  EXPECT_EQ(r.dump["player"]["score"].asInt(), 2980);
  EXPECT_EQ(r.dump["player"]["life"].asInt(), 3);
  EXPECT_EQ(r.dump["screenCount"].asInt(), 0);
  EXPECT_EQ(at(16600).dump["screenCount"].asInt(), 1);  // intro ticks every 100 ms again
}

TEST(ScreenFlow, EscapeGoesBackToTheTitleAndDropsTheRun) {
  RunResult r = stageOneUntil(6100, "6000 Escape\n6020 -\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.dump["state"].asString(), "ssTitle");
  EXPECT_FALSE(r.dump["timer1"].asBool());
  EXPECT_TRUE(r.dump["timer2"].asBool());
  EXPECT_EQ(r.dump["stage"].asInt(), 0);
  EXPECT_EQ(r.dump["tickCount"].asInt(), 0);
  EXPECT_EQ(r.dump["highScore"].asInt(), 10000);
  EXPECT_TRUE(r.dump["musicPlaying"].asBool());  // the title starts it again
}

TEST(ScreenFlow, F9OnTheTitleTogglesTheBackdropOnEverySecondPoll) {
  // F9 held over the polls at 80, 160, 240, 320: toggled at 80 and 240, so shown again.
  struct Case { int runMs; bool visible; };
  for (Case c : {Case{80, false}, Case{160, false}, Case{240, true}, Case{320, true}, Case{400, false}}) {
    RunResult r = runGame(Scenario().withKeys("50 F9\n").withArgs({"--run-ms", std::to_string(c.runMs)}));
    EXPECT_EQ(r.dump["backdropVisible"].asBool(), c.visible) << c.runMs;
  }
}

// Eight stages cleared at once by Shift+Escape on their second play tick, Z held to skip each
// intro: 2398 + 600 points a stage. The ending's final tally raises the high score.
class EightStages : public ::testing::Test {
 protected:
  static std::string keys() {
    std::string k = "0 Z\n";
    for (int stage = 0; stage < 8; ++stage) {
      int start = stage * 10700;
      k += std::to_string(start + 200) + " Shift+Escape\n" + std::to_string(start + 250) + " Z\n";
    }
    return k;
  }
  static RunResult at(int ms) {
    return runGame(Scenario().withKeys(keys()).withArgs({"--stage", "1", "--run-ms", std::to_string(ms)}));
  }
};

TEST_F(EightStages, TheEndingFollowsStageEightAndRaisesTheHighScore) {
  RunResult stage8 = at(75000);
  EXPECT_EQ(stage8.dump["stage"].asInt(), 8);
  EXPECT_EQ(stage8.dump["player"]["score"].asInt(), 7 * 2998);
  EXPECT_EQ(stage8.dump["highScore"].asInt(), 10000);  // stage tallies never touch it

  RunResult ending = at(85600);
  EXPECT_EQ(ending.dump["state"].asString(), "ssEnding");
  EXPECT_EQ(ending.dump["carriedScore"].asInt(), 8 * 2998);
  EXPECT_EQ(soundsOf(ending.dump), std::vector<std::string>{"ending.wav"});

  EXPECT_EQ(at(93599).dump["highScore"].asInt(), 10000);
  RunResult raised = at(93600);  // final tally step 2
  EXPECT_EQ(raised.dump["highScore"].asInt(), 8 * 2998);
  EXPECT_EQ(soundsOf(raised.dump), std::vector<std::string>{"scoreUP.wav"});

  RunResult title = at(97600);
  EXPECT_EQ(title.dump["state"].asString(), "ssTitle");
  EXPECT_EQ(title.dump["stage"].asInt(), 0);
  EXPECT_EQ(title.dump["carriedScore"].asInt(), 0);
  EXPECT_EQ(title.dump["highScore"].asInt(), 8 * 2998);
}
