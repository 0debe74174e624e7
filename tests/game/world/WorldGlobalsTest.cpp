/*
 * Checks that resetWorld empties the global game state, and that the step tables for cells and for
 * pixels describe the same moves.
 */
#include "WorldFixture.h"

namespace {
using WorldGlobalsTest = WorldTest;
}

TEST_F(WorldGlobalsTest, ResetWorldEmptiesEveryContainerAndCounter) {
  ASSERT_EQ(load(StageBuilder({"################", "#P.S.a.b.c.Y.0.#", "#..D...........#"})), StageLoad::Ok);
  // Gives the counters and inputs values other than their reset ones, so the checks below cannot
  // pass by default.
  TickCount = 77;
  theInput.command = icLeft;
  theInput.shift = 1;
  theItemMap.bonusCounter = 9;
  theActorList.outcome = 2;
  GameRandom::script({1, 2, 3});
  resetWorld();
  EXPECT_EQ(TickCount, 0);
  EXPECT_EQ(theInput.command, icNone);
  EXPECT_EQ(theInput.shift, 0);
  EXPECT_EQ(theActorList.player, nullptr);
  EXPECT_EQ(theActorList.count, 0);
  EXPECT_EQ(theActorList.outcome, 0);
  EXPECT_EQ(theItemMap.bonusCounter, 0);
  EXPECT_EQ(theItemMap.tyaki[0], nullptr);
  EXPECT_EQ(theItemMap.yunomi, nullptr);
  EXPECT_EQ(GameRandom::scriptedLeft(), 0);
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) {
      ASSERT_EQ(theStageMap.tileAt(x, y), nullptr);
      ASSERT_EQ(theItemMap.itemAt(x, y), nullptr);
      ASSERT_EQ(theActorMap.at(x, y), nullptr);
    }
}

TEST(Geometry, StepTablesWalkOneCellInEightTicks) {
  for (int f = 0; f < 4; ++f) {
    int x = 0, y = 0;
    // With cells of 32 by 24 pixels, a tick moves 4 pixels across or 3 down.
    for (int i = 0; i < 8; ++i) {
      x += PixelSteps[f].dx;
      y += PixelSteps[f].dy;
    }
    EXPECT_EQ(x, DirectionSteps[f].dx * CellWidth) << f;
    EXPECT_EQ(y, DirectionSteps[f].dy * CellHeight) << f;
  }
  // A table built by default reports itself as unset, yet its entries can already be read.
  EXPECT_TRUE(StepTable().isUnset());
  EXPECT_EQ(StepTable()[0].dx, -1);
  EXPECT_EQ(StepTable()[3].dy, 1);
  EXPECT_FALSE(PixelSteps.isUnset());
}
