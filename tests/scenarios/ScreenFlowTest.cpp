// The screens from the title through a stage, its tally and the next intro, run headless.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScenarioRunner.h"

TEST(ScreenFlow, StageOptionStartsPlayAfterFiftyIntroTicks) {
  RunResult r = runGame(Scenario().withArgs({"--stage", "1", "--run-ms", "6000"}));
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const Json& d = r.dump;
  EXPECT_EQ(d["time_ms"].asInt(), 6000);
  EXPECT_EQ(d["state"].asString(), "ssIntro");
  EXPECT_TRUE(d["timer1"].asBool());
  EXPECT_FALSE(d["timer2"].asBool());
  EXPECT_EQ(d["stage"].asInt(), 1);
  EXPECT_EQ(d["tickCount"].asInt(), 20);  // play ticks at 5050, 5100 ... 6000
  EXPECT_EQ(d["window"].asString(), "open");
  EXPECT_EQ(d["player"]["life"].asInt(), 3);
}
