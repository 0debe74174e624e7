// The states and answers every enemy class shares, checked across the classes.
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/Boss.h"
#include "game/enemies/DummyDoll.h"
#include "game/enemies/GhostMan.h"
#include "game/enemies/LassBoss.h"
#include "game/enemies/MachoMan.h"
#include "game/enemies/OfficeWorker.h"
#include "game/enemies/Otubone.h"

namespace {

// Puts one enemy of a chosen class, named by its map letter, in the same room each time, so a test
// can loop over the classes and let only the expected numbers differ.
class FamilyTest : public EnemyStage {
 protected:
  // One enemy in the middle of an open room, the player far off in a corner.
  Actor* loadAlone(char kind, int facing = 1) {
    // Three characters, the letter and four more make a row of eight like the others. The letter
    // stands at column 3 of row 3, hence (3, 3) below.
    std::string middle = "#..";
    middle += kind;
    middle += "...#";
    load(StageBuilder({"########", "#......#", "#......#", middle, "#......#", "#......#", "#P.....#", "########"})
             .facing(3, 3, facing));
    return theActorMap.at(3, 3);
  }
};

TEST_F(FamilyTest, FactoryBuildsEveryKindWithItsOwnSetUp) {
  struct Case {
    std::uint8_t kind;
    const char* name;
    int points;
    const char* firstState;
  };
  const Case cases[] = {
      {okOfficeWorker, "OfficeWorker", 2, "Waiting"}, {okGhostMan, "GhostMan", 2, "Waiting"},
      {okBoss, "Boss", 3, "Waiting"},                 {okLassBoss, "LassBoss", 3, "Waiting"},
      {okMachoMan, "MachoMan", 4, "Waiting"},         {okOtubone, "Otubone", 4, "Waiting"},
      {okDummyDoll, "DummyDoll", 1, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Actor> a(createEnemy(c.kind, nullptr));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->kindName(), c.name);
    EXPECT_EQ(a->code.kind, c.kind);
    EXPECT_EQ(a->code.variant, 0);
    EXPECT_EQ(a->points, c.points);
    EXPECT_STREQ(a->stateName(), c.firstState);
    EXPECT_EQ(a->hitBox.left, 4);
    EXPECT_EQ(a->hitBox.top, 3);
    EXPECT_EQ(a->hitBox.right, 27);
    EXPECT_EQ(a->hitBox.bottom, 21);
    EXPECT_FALSE(a->isStunned());
    EXPECT_FALSE(a->isBlocker());
  }
  EXPECT_EQ(createEnemy(okPlayer, nullptr), nullptr);
  EXPECT_EQ(createEnemy(0x16, nullptr), nullptr);
}

TEST_F(FamilyTest, ConstructionAndLoadingEachDrawWaitCounterInTurn) {
  // Scripted before the load because both draws happen inside it. The values differ mod 8, 7 and
  // 0, so a counter of 0 shows that the later draw is the one kept.
  script({7, 8});  // construction, then loadFrom: 8 mod 8 = 0
  Actor* w = loadAlone('W');
  EXPECT_EQ(drawsLeft(), 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->waitCounter, 0);
  EXPECT_EQ(static_cast<OfficeWorker*>(w)->homeCellX, 3);
  EXPECT_EQ(static_cast<OfficeWorker*>(w)->homeCellY, 3);
  // Waiting 0 stands on its first tick and thinks on the second.
  tickOnly(w);
  EXPECT_STREQ(w->stateName(), "Thinking");
  EXPECT_EQ(w->cell(), (GridPoint{3, 3}));
}

TEST_F(FamilyTest, WaitingStandsOneTickMoreThanItsCounter) {
  Actor* b = loadAlone('B');
  b->waitCounter = 3;
  tickOnly(b, 3);
  EXPECT_STREQ(b->stateName(), "Waiting");
  tickOnly(b);
  EXPECT_STREQ(b->stateName(), "Thinking");
}

// Each class walks a cell with its own table; the steps add up to exactly one cell.
TEST_F(FamilyTest, WalkingCoversOneCellWithTheClassStepsAndFrames) {
  struct Case {
    char kind;
    int facing;
    std::vector<int> steps;  // dx (facing 0) or dy (facing 1) per tick
    std::vector<int> chips;  // chip after each tick
  };
  // Steps in a row add up to 32 across or 24 down: 'W' facing 0 takes ten 3s and a 2. The length
  // of the list is the length of the walk, from 8 ticks for 'O' to 13 for 'M'.
  const Case cases[] = {
      {'W', 0, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 0}},
      {'W', 1, {2, 2, 2, 3, 2, 2, 2, 3, 2, 2, 2}, {4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 4}},
      {'G', 0, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, {16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 16}},
      {'B', 0, {4, 3, 4, 3, 4, 3, 4, 3, 4}, {1, 1, 1, 2, 2, 3, 3, 3, 0}},
      {'B', 1, {3, 2, 3, 3, 2, 3, 3, 2, 3}, {5, 5, 5, 6, 6, 7, 7, 7, 4}},
      {'L', 0, {4, 3, 4, 3, 4, 3, 4, 3, 4}, {1, 1, 1, 2, 2, 3, 3, 3, 0}},
      {'M', 0, {2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2}, {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}},
      {'M', 1, {2, 2, 2, 2, 1, 2, 2, 2, 2, 1, 2, 2, 2}, {4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 4, 4, 4}},
      {'O', 0, {4, 4, 4, 4, 4, 4, 4, 4}, {0, 1, 1, 2, 2, 3, 3, 0}},
      {'O', 1, {3, 3, 3, 3, 3, 3, 3, 3}, {4, 5, 5, 6, 6, 7, 7, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " facing " << c.facing);
    Actor* e = loadAlone(c.kind, c.facing);
    ASSERT_NE(e, nullptr);
    std::vector<int> steps, chips;
    // Read before stepForward, which takes the first step itself and would otherwise hide it from
    // the list.
    int last = c.facing == 0 ? e->pixelX : e->pixelY;
    ASSERT_TRUE(e->stepForward(&frame));
    for (size_t i = 0;; ++i) {
      int now = c.facing == 0 ? e->pixelX : e->pixelY;
      steps.push_back(now - last);
      chips.push_back(e->chip);
      last = now;
      // Leaves before another tick: a walk of n steps needs the call and n - 1 ticks, and one more
      // would let the enemy, now Thinking, start something new.
      if (i + 1 == c.steps.size()) break;
      EXPECT_STREQ(e->stateName(), "Walking");
      tickOnly(e);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(chips, c.chips);
    EXPECT_STREQ(e->stateName(), "Thinking");
    GridPoint to = c.facing == 0 ? GridPoint{4, 3} : GridPoint{3, 4};
    EXPECT_EQ(e->cell(), to);
    EXPECT_EQ(theActorMap.at(to.x, to.y), e);
    EXPECT_EQ(theActorMap.at(3, 3), nullptr);
    EXPECT_EQ(e->pixelX, to.x * CellWidth);
    EXPECT_EQ(e->pixelY, to.y * CellHeight);
  }
}

TEST_F(FamilyTest, WalkTablesAreFilledOnceAndEachClassHasItsOwn) {
  loadAlone('B');
  std::unique_ptr<Actor> lass(createEnemy(okLassBoss, nullptr));
  for (int i = 0; i < 9; ++i)
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(Boss::walkTable[i][f].dx, LassBoss::walkTable[i][f].dx);
      EXPECT_EQ(Boss::walkTable[i][f].dy, LassBoss::walkTable[i][f].dy);
    }
  // The two classes walk with equal numbers, so only the addresses can show that the tables are
  // separate.
  EXPECT_NE(&Boss::walkTable[0], &LassBoss::walkTable[0]);
  EXPECT_EQ(Boss::frameTable[0], 1);
  EXPECT_EQ(LassBoss::frameTable[3], 9);
  // Facing 2 and 3 step backwards.
  EXPECT_EQ(Boss::walkTable[0][2].dx, -4);
  EXPECT_EQ(Boss::walkTable[0][3].dy, -3);
}

TEST_F(FamilyTest, TurningTakesFourTicksAndShowsTheNewFacingFromTheThird) {
  Actor* w = loadAlone('W', 1);
  w->phase = 0;
  w->chip = 4;
  // The call counts as the first of the four ticks. It changes facing at once, 1 to 0, while the
  // chip stays at 4 (1 * 4) until the third tick shows 0 (0 * 4).
  w->turnLeft(&frame);
  EXPECT_EQ(int(w->facing), 0);
  EXPECT_STREQ(w->stateName(), "Turning");
  EXPECT_EQ(w->chip, 4);
  tickOnly(w);
  EXPECT_EQ(w->chip, 4);
  tickOnly(w);
  EXPECT_EQ(w->chip, 0);
  EXPECT_STREQ(w->stateName(), "Turning");
  tickOnly(w);
  EXPECT_STREQ(w->stateName(), "Thinking");
  w->phase = 0;
  w->turnRight(&frame);
  EXPECT_EQ(int(w->facing), 1);
}

// Stuns of every class spin a whole number of turns and hand over to the class's rest state.
TEST_F(FamilyTest, StunLastsThePerClassLengthAndEndsWithTheSameFacing) {
  struct Case {
    char kind;
    int ticks;
    const char* after;
  };
  const Case cases[] = {{'W', 80, "Waiting"}, {'G', 64, "Waiting"}, {'B', 80, "Waiting"}, {'L', 72, "Waiting"},
                        {'M', 56, "Waiting"}, {'O', 64, "Waiting"}, {'D', 32, "Idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Actor* e = loadAlone(c.kind, 2);
    e->phase = 0;
    // A route is planted so that its removal can be seen; the check below asks for that only of
    // 'B', 'L' and 'M'.
    e->pathFinder.routeLength = 3;
    e->stun();
    EXPECT_TRUE(e->isStunned());
    EXPECT_TRUE(e->isBlocker());
    EXPECT_STREQ(e->stateName(), "Stunned");
    // One draw serves the whole stun and sets the next wait: 13 mod 8 = 5. 'D' rests in Idle and
    // is not checked for it.
    script({13});
    tickOnly(e, c.ticks - 1);
    EXPECT_TRUE(e->isStunned());
    tickOnly(e);
    EXPECT_STREQ(e->stateName(), c.after);
    EXPECT_EQ(int(e->facing), 2);
    // Facing 2 gives chip 2 * 4 = 8; 'G' still has its ball here and draws from 16 further on, so
    // 24.
    EXPECT_EQ(e->chip, 8 + (c.kind == 'G' ? 16 : 0));
    EXPECT_EQ(e->phase, 0);
    if (c.kind != 'D') {
      EXPECT_EQ(e->waitCounter, 13 % 8);
      EXPECT_EQ(drawsLeft(), 0);
    }
    if (c.kind == 'B' || c.kind == 'L' || c.kind == 'M') {
      EXPECT_EQ(e->pathFinder.routeLength, 0);
    }
  }
}

TEST_F(FamilyTest, LeavingAStunSendsTheWorkerOffItsRouteHome) {
  auto* w = static_cast<OfficeWorker*>(loadAlone('W'));
  w->returningHome = true;
  w->phase = 0;
  w->stun();
  tickOnly(w, 80);
  EXPECT_FALSE(w->returningHome);
}

// Sets up trains by hand instead of through play, so that a test picks each rider's cell, links
// and state.
class TrainTest : public FamilyTest {
 protected:
  // Puts e into a moving train heading right: its cell one ahead of its picture.
  void ridePushed(Actor* e, int pictureX, int y) {
    // Leaves the map first, while the cell fields still name the place it holds; riders stay out
    // of the map until the train stops.
    e->leaveMap();
    // For pictureX 3 the cell is 4 while the pixels start at 3 * CellWidth, so the picture has one
    // cell to catch up.
    e->cellX = pictureX + 1;
    e->cellY = y;
    e->pixelX = pictureX * CellWidth;
    e->pixelY = y * CellHeight;
    e->facing = 0;
    e->phase = 0;
    e->detached = false;
    e->stun();  // any state; the train sets Pushed through the family's takeHit in play
  }
};

TEST_F(TrainTest, FrontOfATrainStopsAtTheWallAndCreditsItsChain) {
  load({"########", "#W.....#", "#B.....#", "#......#", "#P.....#", "########"});
  auto* front = at<OfficeWorker>(1, 1);
  auto* rear = at<Boss>(1, 2);
  ASSERT_TRUE(front && rear);
  // The rear rides one row down for the test; only the links make the train.
  ridePushed(rear, 2, 1);
  ridePushed(front, 3, 1);
  // Set after ridePushed, whose stun() would replace it.
  rear->state = &Boss::pushed;
  front->state = &OfficeWorker::pushed;
  rear->ahead = front;
  front->behind = rear;
  // The flyer is the rear of the train; its tick drives the riders linked ahead.
  theActorList.flyer = rear;
  theItemMap.bonusCounter = 0;

  int ticks = 0;
  while (rear->stateName() == std::string("Pushed") && ticks < 40) {
    // Both flags are cleared by hand, as the actor list's pass is not run. Only the rear is
    // ticked, yet the front moves with it through their links.
    front->ticked = false;
    rear->ticked = false;
    rear->tick(&frame);
    ++ticks;
    if (ticks < 12) {
      EXPECT_EQ(theActorMap.at(front->cellX, front->cellY), nullptr) << "a rider is out of the map";
      EXPECT_EQ(front->chip, 2 * 4 + front->phase) << "drawn facing back";
    }
  }
  // The front's picture goes from column 3 to 6, three cells at four ticks each; column 7 is the
  // wall.
  EXPECT_EQ(ticks, 12);
  EXPECT_TRUE(front->isStunned());
  EXPECT_TRUE(rear->isStunned());
  EXPECT_EQ(front->cell(), (GridPoint{6, 1}));
  EXPECT_EQ(rear->cell(), (GridPoint{5, 1}));
  EXPECT_EQ(front->pixelX, 6 * CellWidth);
  EXPECT_EQ(rear->pixelX, 5 * CellWidth);
  EXPECT_EQ(theActorMap.at(6, 1), front);
  EXPECT_EQ(theActorMap.at(5, 1), rear);
  EXPECT_TRUE(front->detached);
  EXPECT_TRUE(rear->detached);
  EXPECT_EQ(front->behind, nullptr);
  EXPECT_EQ(rear->ahead, nullptr);
  EXPECT_EQ(theActorList.flyer, nullptr);
  // The points of both riders, worker 2 and boss 3, have been credited by the time the train
  // stops, with a single crash sound.
  EXPECT_EQ(theItemMap.bonusCounter, 2 + 3);
  EXPECT_EQ(soundCount("crush2.wav"), 1);
}

TEST_F(TrainTest, TakeHitChoosesPushedWhenLinkedAndStunnedAgainstAWall) {
  load({"########", "#.W....#", "#.....W#", "#.W....#", "#P.....#", "########"});
  auto* flyer = at<OfficeWorker>(2, 1);
  auto* againstWall = at<OfficeWorker>(6, 2);
  auto* inOpen = at<OfficeWorker>(2, 3);
  ASSERT_TRUE(flyer && againstWall && inOpen);

  // A flyer heading right into (6,2), the wall beyond: the train stops against the worker.
  ridePushed(flyer, 5, 2);
  theActorList.flyer = flyer;
  // The flyer's cell is 5 + 1 = 6, the worker's own. The wall at column 7 leaves no way on, so the
  // answer is 1: the train ends, the worker keeps its cell and the flyer falls back to column 5.
  EXPECT_EQ(againstWall->takeHit(flyer), 1);
  EXPECT_TRUE(againstWall->isStunned());
  EXPECT_EQ(againstWall->cell(), (GridPoint{6, 2}));
  EXPECT_EQ(theActorList.flyer, nullptr);
  EXPECT_TRUE(flyer->isStunned()) << "the flyer stepped back and stopped";
  EXPECT_EQ(flyer->cell(), (GridPoint{5, 2}));
  EXPECT_EQ(theActorMap.at(5, 2), flyer);

  // Into (2,3) with open floor beyond: the worker joins the train ahead of the flyer.
  ridePushed(flyer, 1, 3);
  flyer->state = &OfficeWorker::pushed;
  theActorList.flyer = flyer;
  // The flyer's cell is now 2, again the worker's. The answer 0 means the train goes on: the
  // worker's cell moves to 3, and the map holds neither of them.
  EXPECT_EQ(inOpen->takeHit(flyer), 0);
  EXPECT_STREQ(inOpen->stateName(), "Pushed");
  EXPECT_FALSE(inOpen->detached);
  EXPECT_EQ(flyer->ahead, inOpen);
  EXPECT_EQ(inOpen->cell(), (GridPoint{3, 3}));
  EXPECT_EQ(theActorMap.at(2, 3), nullptr);
  EXPECT_EQ(theActorMap.at(3, 3), nullptr);
}

}  // namespace
