// The moving train: what the dashing player carries ahead of her, and how it stops.
#include "ActorWorld.h"

class Train : public ActorWorld {
 protected:
  // A stage whose player stands at (1, 1) facing right, her back to the wall.
  void loadFacingRight(std::vector<std::string> rows) {
    StageBuilder stage(std::move(rows));
    stage.facing(1, 1, 0);
    load(stage);
  }
};

TEST_F(Train, RowOfTwoPushedToAWallStopsFromTheFrontBack) {
  loadFacingRight({"##########", "#P..WW..##", "##########"});
  TestEnemy& first = enemy(0);
  TestEnemy& second = enemy(1);
  chargeFor(16);
  tick();  // kick off
  ASSERT_EQ(stateOf(lady()), "Dashing");
  ASSERT_EQ(theActorList.flyer, &lady());

  // Run until both ride the train.
  int guard = 0;
  while (stateOf(second) != "Pushed" && guard++ < 40) tick();
  ASSERT_EQ(stateOf(first), "Pushed");
  EXPECT_EQ(lady().ahead, &first);
  EXPECT_EQ(first.ahead, &second);
  EXPECT_EQ(second.behind, &first);
  EXPECT_EQ(theActorMap.at(4, 1), nullptr) << "riders leave the actor map";
  EXPECT_EQ(theActorMap.at(5, 1), nullptr);
  EXPECT_EQ(first.pixelX + CellWidth, second.pixelX) << "each rides one cell ahead of the one behind";
  EXPECT_EQ(lady().pixelX + CellWidth, first.pixelX);

  EXPECT_GT(ticksUntilStanding(), 0);
  // The front one reached the wall at column 8; the others stopped one cell behind each other.
  EXPECT_EQ(enemyAt(7, 1), &second);
  EXPECT_EQ(enemyAt(6, 1), &first);
  EXPECT_EQ(lady().cellX, 5);
  EXPECT_EQ(lady().pixelX, 5 * CellWidth);
  EXPECT_EQ(stateOf(first), "Stunned");
  EXPECT_EQ(stateOf(second), "Stunned");
  EXPECT_EQ(theActorList.flyer, nullptr);
  EXPECT_TRUE(lady().detached);
  EXPECT_EQ(lady().ahead, nullptr);
  EXPECT_EQ(soundCount("crush2.wav"), 1);
  EXPECT_EQ(soundCount("crush.wav"), 2) << "one for each actor joining";
  EXPECT_EQ(theItemMap.bonusCounter, 4) << "the front's points and everyone's behind it";
  EXPECT_EQ(lady().life, 3) << "stunned enemies do not hurt";
}

TEST_F(Train, TakeHitAgainstAnActorWithAWallBehindItStopsTheTrainAtOnce) {
  loadFacingRight({"#######", "#P..W##", "#######"});
  TestEnemy& w = enemy(0);
  chargeFor(8);
  tick();
  int guard = 0;
  while (stateOf(lady()) == "Dashing" && guard++ < 40) tick();
  EXPECT_EQ(stateOf(lady()), "Standing");
  EXPECT_EQ(stateOf(w), "Stunned");
  EXPECT_EQ(enemyAt(4, 1), &w) << "it stays in the flyer's destination cell";
  EXPECT_EQ(int(w.facing), 0) << "facing the way the flyer went";
  EXPECT_EQ(w.pixelX, 4 * CellWidth);
  EXPECT_EQ(lady().cellX, 3) << "the flyer steps back one cell";
  EXPECT_EQ(lady().pixelX, 3 * CellWidth);
  EXPECT_EQ(theActorList.flyer, nullptr);
  EXPECT_EQ(soundCount("crush2.wav"), 1);
  EXPECT_EQ(theItemMap.bonusCounter, 2);
}

TEST_F(Train, TakeHitWithAWallBehindStepsTheWholeTrainBack) {
  loadFacingRight({"########", "#P..W.W#", "########"});
  TestEnemy& rider = enemy(0);
  TestEnemy& stopper = enemy(1);
  chargeFor(16);
  tick();
  EXPECT_GT(ticksUntilStanding(), 0);
  EXPECT_EQ(enemyAt(6, 1), &stopper);
  EXPECT_EQ(enemyAt(5, 1), &rider) << "the rider stepped back into the map";
  EXPECT_EQ(lady().cellX, 4);
  EXPECT_EQ(lady().pixelX, 4 * CellWidth);
  EXPECT_EQ(stateOf(rider), "Stunned");
  EXPECT_EQ(stateOf(stopper), "Stunned");
  EXPECT_TRUE(rider.detached);
  EXPECT_EQ(theActorList.flyer, nullptr);
  EXPECT_EQ(soundCount("crush2.wav"), 1);
  EXPECT_EQ(theItemMap.bonusCounter, 2) << "only the stopper's own points: the rider's are not credited";
}

// An enemy caught by the dash in the row above or below, its picture part of the way into
// her lane: within 13 pixels of the lane it is carried ahead, 14 off it is crushed aside.
TEST_F(Train, SideHitAtThirteenPixelsJoinsAtFourteenIsCrushed) {
  struct Case { int enemyRow, offset; bool joins; };
  const Case cases[] = {{1, 13, true}, {1, 14, false}, {3, 13, true}, {3, 14, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.enemyRow << ", " << c.offset << " px off the lane");
    SetUp();
    std::vector<std::string> rows = {"########", "#......#", "#P.....#", "#......#", "########"};
    rows[c.enemyRow] = "#...W..#";
    StageBuilder placed(rows);
    placed.facing(1, 2, 0).facing(4, c.enemyRow, 0);
    load(placed);
    TestEnemy& w = enemy(0);
    // Part of the way into her lane, as if walking towards it.
    int lane = 2 * CellHeight;
    w.pixelY = c.enemyRow == 1 ? lane - c.offset : lane + c.offset;

    chargeFor(16);
    tick();
    EXPECT_GT(ticksUntilStanding(), 0);
    if (c.joins) {
      EXPECT_EQ(enemyAt(6, 2), &w) << "carried to the wall in her lane";
      EXPECT_EQ(lady().cellX, 5);
      EXPECT_EQ(soundCount("crush.wav"), 1);
    } else {
      EXPECT_EQ(enemyAt(3, c.enemyRow), &w) << "knocked back one cell along its own facing";
      EXPECT_EQ(w.pixelY, c.enemyRow * CellHeight);
      EXPECT_EQ(lady().cellX, 6) << "she dashes on to the wall";
      EXPECT_EQ(soundCount("crush.wav"), 1);
    }
    EXPECT_EQ(stateOf(w), "Stunned");
    EXPECT_EQ(lady().life, 3);
    TearDown();
  }
}

TEST_F(Train, AnActorCaughtFromBehindIsCrushed) {
  loadFacingRight({"#######", "#P....#", "#######"});
  chargeFor(4);
  tick();
  tick();  // the middle of her first cell: the cell behind her stays the same next tick
  // Something standing in the cell behind her, overlapping her picture.
  TestEnemy& w = *dynamic_cast<TestEnemy*>(theActorList.actors[theActorList.count] =
                                                 new TestEnemy(images_->listForKind(okOfficeWorker)));
  theActorList.count += 1;
  w.placeAt(lady().cellX - 1, 1, 0);
  w.pixelX = lady().pixelX - 10;
  tick();
  EXPECT_EQ(stateOf(w), "Stunned");
  EXPECT_EQ(soundCount("crush.wav"), 1);
}

TEST_F(Train, StepBackMovesTheRearFirst) {
  load({"#######", "#.....#", "#P....#", "#######"});
  TestEnemy a(nullptr), b(nullptr), c(nullptr);
  TestEnemy* train[3] = {&a, &b, &c};  // rear to front
  for (int i = 0; i < 3; ++i) {
    train[i]->cellX = 2 + i;
    train[i]->cellY = 1;
    train[i]->facing = 0;
    train[i]->detached = false;
    if (i > 0) {
      train[i]->behind = train[i - 1];
      train[i - 1]->ahead = train[i];
    }
  }
  // Each steps into the cell its follower leaves: none may land on another.
  c.stepBack();
  EXPECT_EQ(a.cellX, 1);
  EXPECT_EQ(b.cellX, 2);
  EXPECT_EQ(c.cellX, 3);
  for (TestEnemy* t : train) {
    EXPECT_TRUE(t->detached);
    EXPECT_EQ(t->ahead, nullptr);
    EXPECT_EQ(t->behind, nullptr);
    EXPECT_EQ(t->pixelX, t->cellX * CellWidth);
    EXPECT_EQ(stateOf(*t), "Stunned");
    theActorMap.remove(t);
  }
}
