// Behaviours of the game that look odd but are kept as they are.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "support/StageBuilder.h"

TEST(KeptQuirks, TheKeyThatSkipsTheIntroCountsOnceInPlay) {
  // A wall behind her and open floor ahead: the Z that ended the intro at 300 ms is let go
  // before the first play tick, yet that tick still reads it and she starts to charge.
  std::vector<std::uint8_t> stage = StageBuilder({"################",
                                                  "#......P.......#",
                                                  "#.........abcY.#",
                                                  "#.........0123S#",
                                                  "################"})
                                        .bytes();
  RunResult r = runGame(Scenario().withStage(stage).withKeys("300 Z\n320 -\n").withArgs({"--run-ms", "350"}));
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.dump["tickCount"].asInt(), 1);
  EXPECT_EQ(r.dump["player"]["state"].asString(), "Charging");
  EXPECT_EQ(r.dump["player"]["charge"].asInt(), 1);
  RunResult later = runGame(Scenario().withStage(stage).withKeys("300 Z\n320 -\n").withArgs({"--run-ms", "2000"}));
  EXPECT_EQ(later.dump["player"]["cellY"].asInt(), 2) << "she slid one cell without a key in play";
}

TEST(KeptQuirks, OutcomeChecksRunAfterEscapeToTheTitle) {
  // She walks down over the four papers; Escape on the very tick the fourth is taken goes to
  // the title, and then the outcome check clears the stage all the same.
  std::vector<std::uint8_t> stage = StageBuilder({"################",
                                                  "#......P.......#",
                                                  "#......0.......#",
                                                  "#......1.......#",
                                                  "#......2.......#",
                                                  "#......3.......#",
                                                  "#.........SabcY#",
                                                  "################"})
                                        .bytes();
  const std::string walk = "5000 Up\n";
  RunResult traced = runGame(Scenario().withStage(stage).withKeys(walk).withArgs({"--run-ms", "8000"}).traced());
  long long clearMs = -1;
  for (const Json& l : traced.trace)
    if (l["outcome"].asInt() == 1) {
      clearMs = l["time_ms"].asInt();
      break;
    }
  ASSERT_GT(clearMs, 0) << "the four papers did not clear the stage";

  std::string keys = walk + std::to_string(clearMs - 10) + " Escape\n" + std::to_string(clearMs + 10) + " -\n";
  RunResult r = runGame(Scenario().withStage(stage).withKeys(keys).withArgs({"--run-ms", std::to_string(clearMs)}));
  EXPECT_EQ(r.dump["state"].asString(), "ssStageClear");
  EXPECT_EQ(r.dump["stage"].asInt(), 0) << "the title had already reset the run";
  EXPECT_FALSE(r.dump["timer1"].asBool());
  EXPECT_EQ(r.dump["timer2"].asBool(), true);
  EXPECT_FALSE(r.dump["musicPlaying"].asBool());
}
