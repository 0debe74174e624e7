// Construction, loading, overlap and alignment, and the cell operations of every actor.
#include "ActorWorld.h"

using ActorBasics = ActorWorld;

// Facings run 0 right, 1 down, 2 left and 3 up throughout these tests. A null image list is
// enough, as nothing is drawn here.
TEST_F(ActorBasics, FreshActorFacesDownWithChipZeroAndIsUnlinked) {
  TestEnemy e(nullptr);
  EXPECT_EQ(int(e.facing), 1);
  EXPECT_EQ(e.chip, 0);
  EXPECT_TRUE(e.detached);
  EXPECT_EQ(e.ahead, nullptr);
  EXPECT_EQ(e.behind, nullptr);
}

TEST_F(ActorBasics, LoadFromTakesCellAndFacingAndRejectsFacingFour) {
  struct Case { stage::ActorRecord record; bool ok; int x, y, facing; };
  const Case cases[] = {
      {{0, okOfficeWorker, 5, 6, 3}, true, 5, 6, 3},
      {{0, okOfficeWorker, 5, 6, 0}, true, 5, 6, 0},
      {{0, okOfficeWorker, 5, 6, 4}, false, 0, 0, 1},   // facing left untouched
      {{0, okOfficeWorker, 5, 6, -1}, false, 0, 0, 1},  // the byte 0xFF is no facing either
  };
  for (const Case& c : cases) {
    TestEnemy e(nullptr);
    // The call names Actor:: so that the base class version runs whatever TestEnemy does on top of
    // it.
    EXPECT_EQ(e.Actor::loadFrom(c.record), c.ok);
    EXPECT_EQ(int(e.facing), c.facing);
    if (c.ok) {
      EXPECT_EQ(e.cellX, c.x);
      EXPECT_EQ(e.cellY, c.y);
      EXPECT_EQ(e.pixelX, c.x * CellWidth);
      EXPECT_EQ(e.pixelY, c.y * CellHeight);
      // A standing pose is numbered facing times 4, so facing 3 shows chip 12 and facing 0 shows
      // chip 0.
      EXPECT_EQ(e.chip, c.facing * 4);
    }
  }
}

TEST_F(ActorBasics, PlayerRecordWithBadFacingFailsTheStage) {
  StageBuilder stage({"#####", "#P..#", "#####"});
  // The same facing 4 that loadFrom refuses must surface as a failed load of the whole stage.
  stage.facing(1, 1, 4);
  EXPECT_EQ(loadStageBytes(stage.bytes(), images_.get()), StageLoad::ReadError);
}

// The player is reached through theActorList.player. Since the actor map has no entry for her, a
// lookup of her cell finds nobody there, while an enemy's cell yields the enemy.
TEST_F(ActorBasics, PlayerLoadsStandingAndOutOfTheActorMap) {
  load({"#####", "#P.W#", "#####"});
  EXPECT_EQ(stateOf(lady()), "Standing");
  EXPECT_EQ(theActorMap.at(1, 1), nullptr);
  EXPECT_NE(enemyAt(3, 1), nullptr);
  EXPECT_EQ(lady().life, 3);
  EXPECT_TRUE(lady().isPassable());
  EXPECT_FALSE(enemyAt(3, 1)->isPassable());
}

// Two enemies, the second moved by hand against the first.
TEST_F(ActorBasics, OverlapIsStrictAndIgnoresStunnedAndSelf) {
  TestEnemy a(nullptr), b(nullptr);
  // Enemy boxes are 4..27 x 3..21: they overlap while |dx| < 23 and |dy| < 18.
  struct Case { int dx, dy; bool overlap; };
  // The box is 23 pixels wide, so at dx 23 the edges of the two boxes meet at 27, which is no
  // overlap; at dx 22 they share one pixel column.
  const Case cases[] = {{0, 0, true}, {22, 0, true}, {23, 0, false}, {-23, 0, false},
                        {0, 17, true}, {0, 18, false}, {0, -18, false}, {22, -17, true}};
  for (const Case& c : cases) {
    b.pixelX = a.pixelX + c.dx;
    b.pixelY = a.pixelY + c.dy;
    // The pass before left b stunned, so it must be made idle again before the overlap can be
    // judged.
    b.state = &TestEnemy::idle;
    EXPECT_EQ(overlaps(&a, &b), c.overlap) << c.dx << "," << c.dy;
    b.state = &TestEnemy::stunned;
    EXPECT_FALSE(overlaps(&a, &b)) << "a stunned actor never overlaps";
  }
  EXPECT_FALSE(overlaps(&a, &a));
  EXPECT_FALSE(overlaps(&a, nullptr));
}

// Facing right or left the vertical offset counts, facing down or up the horizontal one. With
// cells of 32 by 24 pixels the limits are 24 / 2 + 1 = 13 and 32 / 2 + 1 = 17. The offset along
// the facing is ignored, as the cases with 40 show.
TEST_F(ActorBasics, AlignmentAllowsHalfACellPlusOnePixel) {
  TestEnemy a(nullptr), b(nullptr);
  struct Case { int facing, dx, dy; bool aligned; };
  const Case cases[] = {
      {0, 0, 13, true}, {0, 0, -13, true}, {0, 0, 14, false}, {2, 0, -14, false}, {0, 40, 0, true},
      {1, 17, 0, true}, {3, -17, 0, true}, {1, 18, 0, false}, {3, 0, 40, true},
  };
  for (const Case& c : cases) {
    a.facing = c.facing;
    b.pixelX = a.pixelX + c.dx;
    b.pixelY = a.pixelY + c.dy;
    EXPECT_EQ(isAligned(&a, &b), c.aligned) << c.facing << ": " << c.dx << "," << c.dy;
  }
}

TEST_F(ActorBasics, FrontCellsAndTheMapMoves) {
  load({"######", "#...P#", "#W...#", "#....#", "######"});
  TestEnemy* w = enemyAt(1, 2);
  w->facing = 3;
  EXPECT_EQ(w->frontCell(), (GridPoint{1, 1}));
  EXPECT_EQ(w->cellInDirection(reversed(w->facing)), (GridPoint{1, 3}));
  EXPECT_TRUE(w->frontIsOpen());
  w->facing = 2;
  EXPECT_FALSE(w->frontIsOpen()) << "a wall ahead";
  // The move goes from (1, 2) to (2, 2): the map entry changes at once, while the pixels still say
  // column 1.
  w->facing = 0;
  w->moveAheadInMap();
  EXPECT_EQ(theActorMap.at(1, 2), nullptr);
  EXPECT_EQ(theActorMap.at(2, 2), w);
  EXPECT_EQ(w->pixelX, 1 * CellWidth) << "the pixels stay for the walk to move";
}

TEST_F(ActorBasics, PlaceAtTakesOverTheCellEntry) {
  load({"######", "#W.W.#", "#P...#", "######"});
  TestEnemy* first = enemyAt(1, 1);
  TestEnemy* second = enemyAt(3, 1);
  // The cell already belongs to the first enemy. The second overwrites that entry and clears its
  // own old one, which leaves the first in the list with no entry in the map.
  second->placeAt(1, 1, 2);
  EXPECT_EQ(theActorMap.at(1, 1), second);
  EXPECT_EQ(theActorMap.at(3, 1), nullptr);
  EXPECT_EQ(second->pixelX, CellWidth);
  EXPECT_EQ(second->chip, 8);
  EXPECT_EQ(theActorList.actors[0], first) << "the other one stays in the list";
}

TEST_F(ActorBasics, ChainPointsAddUpBehindAndDetachHandsTheTrainOn) {
  TestEnemy front(nullptr), middle(nullptr), rear(nullptr);
  // Both directions of a link have to be set by hand: behind leads the count of points down the
  // train, ahead leads detach back up it.
  front.behind = &middle;
  middle.ahead = &front;
  middle.behind = &rear;
  rear.ahead = &middle;
  rear.points = 5;
  // The front and middle enemies bring 2 points each, so the sums are 2 + 2 + 5 = 9 from the front
  // and 2 + 5 = 7 from the middle.
  EXPECT_EQ(front.chainPoints(), 9);
  EXPECT_EQ(middle.chainPoints(), 7);
  // The flyer is the rearmost actor of the train, so each detach from the rear passes it to the
  // one ahead.
  theActorList.flyer = &rear;
  rear.detach();
  EXPECT_EQ(theActorList.flyer, &middle);
  EXPECT_EQ(middle.behind, nullptr);
  EXPECT_EQ(rear.ahead, nullptr);
  EXPECT_TRUE(rear.detached);
  middle.detach();
  EXPECT_EQ(theActorList.flyer, &front);
  front.detach();  // the front one leaving empties the train
  EXPECT_EQ(theActorList.flyer, nullptr);
}
