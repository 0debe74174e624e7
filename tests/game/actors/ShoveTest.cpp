// Shoves at the end of a dash and knock-backs of crushed actors.
#include "ActorWorld.h"

class Shove : public ActorWorld {
 protected:
  void loadFacingRight(std::vector<std::string> rows) {
    StageBuilder stage(std::move(rows));
    stage.facing(1, 1, 0);
    load(stage);
  }
};

// Z tapped: she slides one cell at walking speed into the cell where the first enemy stands.
TEST_F(Shove, AtTheEndOfADash) {
  struct Case {
    const char* row;
    std::vector<int> expectedColumns;  // of the enemies, in list order
    int ladyColumn;
  };
  const Case cases[] = {
      {"#PW.#", {3}, 2},       // room behind it: shoved one cell on
      {"#PW##", {2}, 1},      // a wall: it stays, she goes back
      {"#PWW##", {2, 3}, 1},  // an actor that cannot move on: neither moves
      {"#PWW.#", {3, 4}, 2},   // a row with room: both move on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetUp();
    loadFacingRight({"######", c.row, "######"});
    chargeFor(1);
    EXPECT_GT(ticksUntilStanding(), 0);
    for (size_t i = 0; i < c.expectedColumns.size(); ++i) {
      TestEnemy& w = enemy(static_cast<int>(i));
      EXPECT_EQ(w.cellX, c.expectedColumns[i]) << "enemy " << i;
      EXPECT_EQ(w.pixelX, w.cellX * CellWidth);
      if (c.ladyColumn == 1) {
        EXPECT_EQ(int(w.facing), 2) << "turned to face the shove";
      }
      EXPECT_EQ(stateOf(w), "Stunned");
    }
    expectEveryEnemyInTheMap();
    EXPECT_EQ(lady().cellX, c.ladyColumn);
    EXPECT_EQ(lady().pixelX, c.ladyColumn * CellWidth);
    EXPECT_EQ(stateOf(lady()), "Standing");
    EXPECT_GE(soundCount("crush2.wav"), 1);
    EXPECT_EQ(lady().life, 3) << "a shove is not a contact";
    TearDown();
  }
}

TEST_F(Shove, DirectShoveAgainstAWallPutsItInThePushersCell) {
  load({"#####", "#PW##", "#####"});
  TestEnemy& w = enemy(0);
  lady().placeAt(2, 1, 0);  // she has slid into its cell
  EXPECT_FALSE(w.shove(&lady(), 0));
  EXPECT_EQ(enemyAt(2, 1), &w) << "in the pusher's cell";
  EXPECT_EQ(int(w.facing), 2);
  EXPECT_EQ(stateOf(w), "Stunned");
}

// Crushed from the side, an actor is knocked back one cell along its own facing.
TEST_F(Shove, KnockBackNeverPutsTwoActorsInOneCell) {
  struct Case {
    const char* row;
    int rearFacing;  // the actor at (2, 1); the crushed one is at (3, 1) facing right
    int crushedTo, rearTo;
  };
  const Case cases[] = {
      {"#.WW.#", 0, 2, 1},  // room behind both: both move back
      {"##WW.#", 0, 3, 2},  // the one behind is against a wall: the crushed one stays too
      {"#.WW.#", 2, 3, 2},  // back to back: each would knock the other back; both stay
      {"#.#W.#", 0, 3, -1}, // a wall right behind: it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " rear facing " << c.rearFacing);
    SetUp();
    StageBuilder stage({"######", c.row, "#P...#", "######"});
    stage.facing(3, 1, 0).facing(2, 1, c.rearFacing);
    load(stage);
    TestEnemy* crushed = enemyAt(3, 1);
    TestEnemy* rear = enemyAt(2, 1);
    ASSERT_NE(crushed, nullptr);
    crushed->pixelX += 5;  // caught in the middle of something
    crushed->crush();
    EXPECT_EQ(crushed->cellX, c.crushedTo);
    EXPECT_EQ(crushed->pixelX, c.crushedTo * CellWidth);
    EXPECT_EQ(stateOf(*crushed), "Stunned");
    EXPECT_EQ(int(crushed->facing), 0) << "it keeps its facing";
    if (rear) {
      EXPECT_EQ(rear->cellX, c.rearTo);
    }
    expectEveryEnemyInTheMap();
    TearDown();
  }
}

// Two actors in her lane in the same front check: one in her cell, one coming down into the
// lane from the row above. Only one can ride ahead of her.
TEST_F(Shove, SecondAlignedActorInOneFrontCheckIsCrushedNotLost) {
  StageBuilder stage({"########", "#...W..#", "#P..W..#", "########"});
  stage.facing(1, 2, 0).facing(4, 1, 0);
  load(stage);
  TestEnemy* inLane = enemyAt(4, 2);
  TestEnemy* above = enemyAt(4, 1);
  above->pixelY = 2 * CellHeight - 13;
  chargeFor(16);
  tick();
  EXPECT_GT(ticksUntilStanding(), 0);
  EXPECT_EQ(enemyAt(6, 2), inLane) << "carried to the wall";
  EXPECT_EQ(enemyAt(3, 1), above) << "knocked back out of the lane";
  EXPECT_EQ(stateOf(*inLane), "Stunned");
  EXPECT_EQ(stateOf(*above), "Stunned");
  expectEveryEnemyInTheMap();
  EXPECT_EQ(theActorList.flyer, nullptr);
}
