/*
 * Checks the game's random source through its static next(). Seed and script queue are global
 * state that outlives a test, so most tests clear the script before drawing, since scripted values
 * would be handed out ahead of generated ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/world/Random.h"

namespace {
std::vector<std::int32_t> draw(int n) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(GameRandom::next());
  return out;
}
}  // namespace

TEST(GameRandom, SameSeedSameSequenceAndNeverNegative) {
  GameRandom::script({});
  GameRandom::seed(1234);
  auto first = draw(1000);
  GameRandom::seed(1234);
  EXPECT_EQ(draw(1000), first);
  for (std::int32_t r : first) ASSERT_GE(r, 0);
  GameRandom::seed(1235);
  EXPECT_NE(draw(1000), first);
}

TEST(GameRandom, SeedZeroStillVaries) {
  GameRandom::script({});
  GameRandom::seed(0);
  auto values = draw(16);
  int distinct = 0;
  for (size_t i = 1; i < values.size(); ++i) distinct += values[i] != values[0];
  // Fifteen values are compared with the first, so at least eleven must differ from it.
  EXPECT_GT(distinct, 10);
}

TEST(GameRandom, ScriptedValuesComeFirstAndTheGeneratorResumesWhereItWas) {
  GameRandom::seed(7);
  auto plain = draw(3);
  GameRandom::seed(7);
  GameRandom::script({5, 0, 99});
  EXPECT_EQ(GameRandom::scriptedLeft(), 3);
  EXPECT_EQ(draw(3), (std::vector<std::int32_t>{5, 0, 99}));
  EXPECT_EQ(GameRandom::scriptedLeft(), 0);
  // Scripted draws leave the generator alone: its next three values are still the first three of
  // seed 7.
  EXPECT_EQ(draw(3), plain);
}

TEST(GameRandom, ResidueSpreadIsRoughlyUniform) {
  GameRandom::script({});
  GameRandom::seed(42);
  int counts[14] = {};
  for (int i = 0; i < 14000; ++i) counts[GameRandom::next() % 14] += 1;
  for (int c : counts) {
    // 14000 draws over 14 residues average 1000 each.
    EXPECT_GT(c, 800);
    EXPECT_LT(c, 1200);
  }
}
