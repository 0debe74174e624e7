// Every shipped stage opens fairly: a player who only stands and looks keeps all her lives for
// the first three seconds of play, whatever the seed. (Standing still for long is not meant to
// be safe: the bosses and Otubone hunt her.)
#include <gtest/gtest.h>

#include "StageRun.h"

namespace {

constexpr int kPlayStartMs = 5000;  // the intro runs 5 s when nothing is pressed
constexpr int kSafeMs = 3000;

class SafeStart : public ::testing::TestWithParam<int> {};

TEST_P(SafeStart, StandingStillKeepsEveryLifeAtFirst) {
  for (int seed = 1; seed <= 20; ++seed) {
    stagerun::Play play;
    play.stage = GetParam();
    play.seed = seed;
    play.runMs = kPlayStartMs + kSafeMs;
    std::vector<Json> trace = stagerun::playStage(play);
    ASSERT_FALSE(trace.empty()) << "seed " << seed;
    const Json& last = trace.back();
    EXPECT_EQ(last["player"]["life"].asInt(), 3) << "stage " << GetParam() << ", seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, SafeStart, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Stage" + std::to_string(p.param);
                         });

}  // namespace
