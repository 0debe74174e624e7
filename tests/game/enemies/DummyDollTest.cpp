/*
 * Checks an enemy that holds its cell, facing and Idle state through ticks and movement requests,
 * yet recoils when crushed, blocks while stunned and hurts a player who shares its cell. The
 * common fixture is used as it is, and the stun test ticks the doll alone to count its length
 * exactly.
 */
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/DummyDoll.h"

namespace {

using DummyDollTest = EnemyStage;

TEST_F(DummyDollTest, NobodyTouchesItAndItNeverMoves) {
  load(StageBuilder({"#######", "#.....#", "#..D..#", "#.....#", "#....P#", "#######"}).facing(3, 2, 3));
  auto* d = at<DummyDoll>(3, 2);
  ASSERT_NE(d, nullptr);
  script({});
  for (int i = 0; i < 600; ++i) {
    playTicks(1);
    ASSERT_EQ(d->cell(), (GridPoint{3, 2}));
  }
  EXPECT_EQ(int(d->facing), 3);
  EXPECT_EQ(d->chip, 12);
  EXPECT_STREQ(d->stateName(), "Idle");
  EXPECT_EQ(d->pixelX, 3 * CellWidth);
  EXPECT_EQ(d->pixelY, 2 * CellHeight);
  // Walking and turning requests are ignored too.
  EXPECT_FALSE(d->stepForward(&frame));
  d->turnLeft(&frame);
  d->turnRight(&frame);
  EXPECT_EQ(int(d->facing), 3);
  EXPECT_EQ(d->cell(), (GridPoint{3, 2}));
}

TEST_F(DummyDollTest, KnockedAsideItRecoilsSpins32TicksAndStandsAsBefore) {
  load(StageBuilder({"#######", "#.....#", "#..D..#", "#.....#", "#....P#", "#######"}).facing(3, 2, 0));
  auto* d = at<DummyDoll>(3, 2);
  // Facing 0 is right, so the recoil goes left, from column 3 to column 2.
  d->crush();
  EXPECT_EQ(d->cell(), (GridPoint{2, 2})) << "one cell back from its facing";
  EXPECT_EQ(theActorMap.at(2, 2), d);
  EXPECT_TRUE(d->isStunned());
  EXPECT_TRUE(d->isBlocker());
  // Still stunned after 31 ticks; the single tick that follows is the 32nd and ends it.
  tickOnly(d, 31);
  EXPECT_TRUE(d->isStunned());
  tickOnly(d);
  EXPECT_STREQ(d->stateName(), "Idle");
  EXPECT_EQ(int(d->facing), 0);
  EXPECT_EQ(d->chip, 0);
  EXPECT_EQ(d->cell(), (GridPoint{2, 2}));
}

TEST_F(DummyDollTest, LoadingDrawsNothingFromTheRandomSource) {
  // Scripted before the load, so a draw made while loading would leave fewer than three.
  script({1, 2, 3});
  load({"#####", "#.D.#", "#P..#", "#####"});
  EXPECT_EQ(drawsLeft(), 3);
  auto* d = at<DummyDoll>(2, 1);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->stateName(), "Idle");
  d->placeAt(3, 1, 2);
  EXPECT_STREQ(d->stateName(), "Idle");
  EXPECT_EQ(theActorMap.at(3, 1), d);
}

TEST_F(DummyDollTest, StandingIdleItHurtsThePlayerOnTouch) {
  load(StageBuilder({"######", "#.D..#", "#....#", "#P...#", "######"}));
  auto* d = at<DummyDoll>(2, 1);
  // Puts the player straight into the doll's cell, so the contact needs no walking.
  player()->placeAt(2, 1, 3);
  playTicks(1);
  EXPECT_EQ(player()->life, 2);
  EXPECT_STREQ(d->stateName(), "Idle");
}

}  // namespace
