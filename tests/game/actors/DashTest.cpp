// The player's moves: turns, walks, the charge and the dash.
#include "ActorWorld.h"

// A charge needs a blocker behind her and an open cell ahead, so the lanes use the wall at column
// 0 as the place to kick off from.
class Dash : public ActorWorld {
 protected:
  // Her at (1, 1) facing right, her back to the wall; the row is the rest of her lane.
  void loadLane(const char* row) {
    StageBuilder stage({"################", row, "################"});
    stage.facing(1, 1, 0);
    load(stage);
  }
};

TEST_F(Dash, TapForOneCellSlidesExactlyOneCellAtWalkingSpeed) {
  loadLane("#P.............#");
  tick({Key::Z});
  EXPECT_EQ(stateOf(lady()), "Charging");
  EXPECT_EQ(lady().charge, 1);
  // The cell changes on this tick, before the pixels have caught up. This is also the first of the
  // eight slowing ticks, so six more leave her slowing and the next one ends it.
  tick();  // let go: she kicks off and, out of power at once, slows through the cell
  EXPECT_EQ(stateOf(lady()), "Slowing");
  EXPECT_EQ(lady().cellX, 2);
  EXPECT_EQ(theActorList.flyer, nullptr);
  ticks(6);
  EXPECT_EQ(stateOf(lady()), "Slowing");
  tick();
  EXPECT_EQ(stateOf(lady()), "Standing") << "eight ticks of slowing";
  EXPECT_EQ(lady().pixelX, 2 * CellWidth);
  EXPECT_EQ(lady().chip, 0);
  tick();
  EXPECT_EQ(lady().cellX, 2) << "and no further";
}

// Held for n ticks, the charge is n, capped at 16; a charge of c covers c cells.
TEST_F(Dash, ChargeSetsTheDistanceAndStopsAtSixteen) {
  // A fast cell takes 4 ticks and the slow last one 8. A charge of 5 therefore needs 4 * 4 + 8 =
  // 24 ticks and a charge of 12 needs 11 * 4 + 8 = 52. A charge of 14 meets the wall after 13 fast
  // cells, with no slow one: 13 * 4 = 52.
  struct Case { int held, charge, cells, ticks; };
  // The last case runs into the wall first: 13 fast cells, the wall seen at the end of the 13th.
  const Case cases[] = {
      {1, 1, 1, 8}, {2, 2, 2, 12}, {5, 5, 5, 24}, {12, 12, 12, 52}, {14, 14, 13, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held);
    // Each case needs a fresh world and player, so the fixture's own setup and teardown are run by
    // hand inside the loop, besides the calls the framework makes around the test.
    SetUp();
    loadLane("#P.............#");
    chargeFor(c.held);
    EXPECT_EQ(lady().charge, c.charge);
    EXPECT_EQ(ticksUntilStanding(), c.ticks);
    EXPECT_EQ(lady().cellX, 1 + c.cells);
    EXPECT_EQ(lady().pixelX, lady().cellX * CellWidth);
    TearDown();
  }
}

TEST_F(Dash, ChargingShowsOnePosePerFourStepsAndCapsAtSixteen) {
  loadLane("#P.............#");
  // From the second tick on the pose is 48 + (held - 1) / 4, at most 51: held 4 gives 48, held 5
  // gives 49 and held 13 gives 51.
  const int expectedChips[] = {0, 48, 48, 48, 49, 49, 49, 49, 50, 50, 50, 50, 51, 51, 51, 51, 51, 51, 51};
  tick({Key::Z});
  EXPECT_EQ(lady().chip, expectedChips[0]) << "the first tick only starts the charge";
  for (int held = 2; held <= 19; ++held) {
    tick({Key::Z});
    EXPECT_EQ(lady().charge, std::min(held, 16)) << held;
    EXPECT_EQ(lady().chip, expectedChips[held - 1]) << held;
  }
  tick({Key::Left});  // any key keeps the charge going
  EXPECT_EQ(stateOf(lady()), "Charging");
  EXPECT_EQ(lady().charge, 16);
}

TEST_F(Dash, DashIntoAWallStopsInTheLastFreeCell) {
  loadLane("#P...##########");
  // The charge would cover ten cells, but just three are free. The wall ends the dash in column 4,
  // and the power left over must not move her afterwards.
  chargeFor(10);
  EXPECT_GT(ticksUntilStanding(), 0);
  EXPECT_EQ(lady().cellX, 4);
  EXPECT_EQ(lady().pixelX, 4 * CellWidth);
  EXPECT_EQ(theActorList.flyer, nullptr);
  EXPECT_EQ(soundCount("crush2.wav"), 1);
  EXPECT_TRUE(lady().detached);
}

// Both conditions for a charge are tested apart: the first case lacks the blocker behind, the
// second the open cell ahead.
TEST_F(Dash, NoChargeWithoutABlockerBehindOrWithAWallAhead) {
  struct Case { std::vector<std::string> rows; int facing; };
  const Case cases[] = {
      {{"######", "#.P..#", "######"}, 0},  // open floor behind her
      {{"######", "#P#..#", "######"}, 0},  // a wall ahead
  };
  for (const Case& c : cases) {
    SetUp();
    StageBuilder stage(c.rows);
    stage.facing(c.rows[1].find('P'), 1, c.facing);
    load(stage);
    int startX = lady().cellX;
    ticks(5, {Key::Z});
    EXPECT_EQ(stateOf(lady()), "Standing");
    // A charge is spent when the key is let go, so these ticks without keys would show one that
    // had been stored by mistake.
    ticks(10);
    EXPECT_EQ(lady().cellX, startX);
    TearDown();
  }
}

TEST_F(Dash, StunnedEnemyBehindIsSomethingToKickOffFrom) {
  StageBuilder stage({"#######", "#.WP..#", "#######"});
  stage.facing(3, 1, 0);
  load(stage);
  tick({Key::Z});
  EXPECT_EQ(stateOf(lady()), "Standing") << "a standing enemy is no blocker";
  // Only her neighbour's state changes between the two attempts, so the stun alone makes the
  // charge possible.
  enemy(0).stun();
  tick({Key::Z});
  EXPECT_EQ(stateOf(lady()), "Charging");
}

// A charge of 3 covers columns 2, 3 and 4. She picks up the enemy from column 3 on the way, and
// leaves the train when her last, slow cell begins. The enemy keeps flying to column 8, next to
// the wall.
TEST_F(Dash, PowerRunningOutWhilePushingLetsTheEnemySlideOnAlone) {
  loadLane("#P.W.....######");
  TestEnemy& w = enemy(0);
  chargeFor(3);
  tick();
  // The guard bounds the wait, so a state that never comes fails the test instead of hanging it.
  int guard = 0;
  while (stateOf(lady()) != "Slowing" && guard++ < 40) tick();
  ASSERT_EQ(stateOf(lady()), "Slowing");
  EXPECT_EQ(theActorList.flyer, &w) << "the enemy flies on as the train";
  EXPECT_EQ(w.behind, nullptr);
  EXPECT_EQ(lady().ahead, nullptr);
  EXPECT_GT(ticksUntilStanding(), 0);
  EXPECT_EQ(lady().cellX, 4) << "she walks the last cell";
  guard = 0;
  while (theActorList.flyer != nullptr && guard++ < 40) tick();
  EXPECT_EQ(enemyAt(8, 1), &w) << "it slid on to the wall";
  EXPECT_EQ(stateOf(w), "Stunned");
  // The bonus equals the 2 points of the single enemy in the train.
  EXPECT_EQ(theItemMap.bonusCounter, 2);
  EXPECT_EQ(lady().life, 3);
}

TEST_F(Dash, TurnsShowTheHalfwayPoseThenReadTheKeysOnTheSixthTick) {
  struct Case { Key key; int halfway, facing; };
  // The pose between facings 0 and 1 is 32 and the one between 1 and 2 is 33, whichever way she
  // turns.
  const Case cases[] = {{Key::Left, 32 + 0, 0}, {Key::Right, 32 + 1, 2}};  // from facing 1
  for (const Case& c : cases) {
    SetUp();
    load({"#####", "#.P.#", "#...#", "#####"});
    tick({c.key});
    // The facing changes on the first tick of the turn; just the picture lags behind, until the
    // fourth tick.
    EXPECT_EQ(int(lady().facing), c.facing);
    EXPECT_EQ(lady().chip, c.halfway);
    tick();
    tick();
    EXPECT_EQ(lady().chip, c.halfway);
    tick();
    EXPECT_EQ(lady().chip, c.facing * 4);
    tick({c.key});  // the fourth tick of the turn ends it; keys are not read yet
    EXPECT_EQ(int(lady().facing), c.facing);
    tick({c.key});
    EXPECT_EQ(stateOf(lady()), "Turning") << "read again on the sixth tick";
    TearDown();
  }
}

TEST_F(Dash, WalkCoversOneCellInEightTicksAndOnlyTheTileStopsHer) {
  StageBuilder stage({"######", "#PW.##", "######"});
  stage.facing(1, 1, 0);
  load(stage);
  // From pixel 32 the steps are 4, 6, 5, 4, 4, 4, 3 and 2, together one cell of 32 pixels. The
  // cell itself changes on the first of them, so the contact counts against the cell she enters.
  const int xs[] = {36, 42, 47, 51, 55, 59, 62, 64};
  tick({Key::Up});
  EXPECT_EQ(stateOf(lady()), "Walking");
  EXPECT_EQ(lady().cellX, 2) << "into the enemy's cell";
  for (int i = 0; i < 8; ++i) {
    if (i > 0) tick();
    EXPECT_EQ(lady().pixelX, xs[i]) << "walking tick " << i + 1;
  }
  EXPECT_EQ(stateOf(lady()), "Standing");
  EXPECT_EQ(lady().life, 2) << "walking into an enemy costs a life";
  ticks(60, {Key::Up});
  EXPECT_EQ(lady().cellX, 3);
  EXPECT_EQ(lady().pixelX, 3 * CellWidth) << "the wall stops her";
}

TEST_F(Dash, KickingOffEndsAnyProtection) {
  loadLane("#P.............#");
  lady().blinkTicks = 30;
  chargeFor(3);
  EXPECT_EQ(lady().blinkTicks, 27) << "counting down while she charges";
  // The kick-off clears the remaining 27 at once instead of counting on to 26.
  tick();
  EXPECT_EQ(stateOf(lady()), "Dashing");
  EXPECT_EQ(lady().blinkTicks, 0);
}
