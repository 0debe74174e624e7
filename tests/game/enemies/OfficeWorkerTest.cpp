#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/OfficeWorker.h"

namespace {

class OfficeWorkerTest : public EnemyStage {
 protected:
  // Loads the map with a worker put at (x, y), thinking.
  OfficeWorker* loadWorker(std::vector<std::string> rows, int x, int y, int facing) {
    rows[y][x] = 'W';
    load(StageBuilder(std::move(rows)).facing(x, y, facing));
    OfficeWorker* w = at<OfficeWorker>(x, y);
    if (w) {
      w->state = &OfficeWorker::thinking;
      w->phase = 0;
    }
    return w;
  }
};

// Maps with the worker at (3,2); the player is shut away in her own cell.
const std::vector<std::string> TJunction = {"#######", "###.###", "#..W..#", "#######", "#P#####"};
const std::vector<std::string> Crossing = {"#######", "###.###", "#..W..#", "###.###", "#P#####"};
const std::vector<std::string> Corridor = {"#######", "#######", "#..W..#", "#######", "#P#####"};
const std::vector<std::string> DeadEnd = {"#######", "#######", "#..W###", "#######", "#P#####"};

TEST_F(OfficeWorkerTest, JunctionDecisions) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    int facing;
    int cooldown;
    std::vector<std::int32_t> draws;
    const char* state;
    int facingAfter;
    int cooldownAfter;
  };
  const Case cases[] = {
      // T junction (back, left, right open), cooldown 0, 3 mod 8 < 7: looks around, 3 + 1 mod 3.
      {"T looks", TJunction, 1, 0, {5, 3, 1}, "LookingAround", 1, 4},
      {"T seventh in eight", TJunction, 1, 0, {5, 7, 2}, "Turning", 0, 0},
      {"T cooldown running", TJunction, 1, 1, {5, 3}, "Turning", 2, 1},
      {"crossing via the one-in-five branch", Crossing, 0, 0, {11, 6, 2}, "LookingAround", 0, 5},
      // Two open ways (ahead and back): never a look-around, it walks on.
      {"corridor", Corridor, 0, 0, {5}, "Walking", 0, 0},
      {"corridor, random branch", Corridor, 0, 0, {0}, "Walking", 0, 0},
      // Only the way back open: a random quarter turn.
      {"dead end even", DeadEnd, 0, 0, {5, 4}, "Turning", 3, 0},
      {"dead end odd", DeadEnd, 0, 0, {5, 3}, "Turning", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfficeWorker* w = loadWorker(c.map, 3, 2, c.facing);
    ASSERT_NE(w, nullptr);
    w->lookCooldown = c.cooldown;
    w->pathFinder.routeLength = 2;
    script(c.draws);
    tickOnly(w);
    EXPECT_STREQ(w->stateName(), c.state);
    EXPECT_EQ(int(w->facing), c.facingAfter);
    EXPECT_EQ(w->lookCooldown, c.cooldownAfter);
    EXPECT_EQ(drawsLeft(), 0);
    if (std::string(c.state) == "LookingAround") {
      EXPECT_EQ(w->pathFinder.routeLength, 0);
    }
  }
}

TEST_F(OfficeWorkerTest, DeadEndTakesTwoQuarterTurns) {
  OfficeWorker* w = loadWorker(DeadEnd, 3, 2, 0);
  script({5, 3});
  tickOnly(w, 4);  // turn right, then the turn's last three ticks
  EXPECT_STREQ(w->stateName(), "Thinking");
  EXPECT_EQ(int(w->facing), 1);
  script({5});  // the way out now lies on its right: no coin
  tickOnly(w);
  EXPECT_EQ(int(w->facing), 2);
  EXPECT_EQ(drawsLeft(), 0);
}

TEST_F(OfficeWorkerTest, LookingAroundLasts29TicksLookingRightThenLeft) {
  OfficeWorker* w = loadWorker(TJunction, 3, 2, 1);
  w->lookCooldown = 0;
  script({5, 0, 0});
  std::vector<int> chips;
  for (int i = 0; i < 29; ++i) {
    if (i > 0) {
      EXPECT_STREQ(w->stateName(), "LookingAround");
    }
    tickOnly(w);
    chips.push_back(w->chip);
  }
  std::vector<int> expected;
  for (int chip : {4, 8, 4, 0}) expected.insert(expected.end(), 6, chip);
  expected.insert(expected.end(), 5, 4);
  EXPECT_EQ(chips, expected);
  EXPECT_STREQ(w->stateName(), "Thinking");
  EXPECT_EQ(int(w->facing), 1);
  EXPECT_EQ(w->cell(), (GridPoint{3, 2}));
}

TEST_F(OfficeWorkerTest, LookCooldownCountsOnlySuccessfulWalks) {
  load(StageBuilder({"#######", "#######", "#..WW.#", "#######", "#P#####"}).facing(3, 2, 0));
  OfficeWorker* w = at<OfficeWorker>(3, 2);
  OfficeWorker* blocker = at<OfficeWorker>(4, 2);
  w->lookCooldown = 2;
  w->phase = 0;
  EXPECT_FALSE(w->stepForward(&frame));
  EXPECT_EQ(w->lookCooldown, 2);
  w->turnLeft(&frame);
  w->phase = 0;
  w->turnRight(&frame);
  EXPECT_EQ(w->lookCooldown, 2);
  blocker->placeAt(5, 2, 0);
  w->phase = 0;
  EXPECT_TRUE(w->stepForward(&frame));
  EXPECT_EQ(w->lookCooldown, 1);
}

const std::vector<std::string> LongCorridor = {"################", "#..............#", "################",
                                               "#P##"};

TEST_F(OfficeWorkerTest, SevenStepsFromHomeDecidesLocallyEightSearchesARoute) {
  OfficeWorker* w = loadWorker(LongCorridor, 8, 1, 2);
  w->homeCellX = 1;
  w->homeCellY = 1;
  script({5});
  tickOnly(w);
  EXPECT_STREQ(w->stateName(), "Walking");
  EXPECT_FALSE(w->returningHome);

  w = loadWorker(LongCorridor, 9, 1, 2);
  w->homeCellX = 1;
  w->homeCellY = 1;
  script({5});
  tickOnly(w);
  EXPECT_STREQ(w->stateName(), "Thinking");
  EXPECT_TRUE(w->returningHome);
  EXPECT_EQ(w->pathFinder.routeLength, 8);
  EXPECT_EQ(w->cell(), (GridPoint{9, 1}));
  // The route is followed from the next decision on.
  script({5});
  tickOnly(w);
  EXPECT_STREQ(w->stateName(), "Walking");
  EXPECT_EQ(w->cell(), (GridPoint{8, 1}));
  EXPECT_EQ(drawsLeft(), 0);
}

TEST_F(OfficeWorkerTest, OneInFiveDecidesLocallyEvenFarFromHome) {
  OfficeWorker* w = loadWorker(LongCorridor, 9, 1, 2);
  w->homeCellX = 1;
  w->returningHome = true;
  script({1});
  tickOnly(w);
  EXPECT_FALSE(w->returningHome);
  EXPECT_STREQ(w->stateName(), "Walking");
}

// The route home starts behind a worker that faces away from home: following it fails at
// once and the worker wanders instead.
TEST_F(OfficeWorkerTest, RouteHomeBehindTheWorkerIsDroppedForAWander) {
  OfficeWorker* w = loadWorker(LongCorridor, 9, 1, 0);
  w->homeCellX = 1;
  script({5});
  tickOnly(w);
  ASSERT_TRUE(w->returningHome);
  script({5});  // wander: only ahead open, it steps on, away from home
  tickOnly(w);
  EXPECT_FALSE(w->returningHome);
  EXPECT_EQ(w->pathFinder.routeLength, 0);
  EXPECT_EQ(w->cell(), (GridPoint{10, 1}));
}

TEST_F(OfficeWorkerTest, PlacedAtAnotherCellItForgetsTheWayHome) {
  OfficeWorker* w = loadWorker(LongCorridor, 9, 1, 0);
  w->returningHome = true;
  w->placeAt(4, 1, 2);
  EXPECT_FALSE(w->returningHome);
  EXPECT_STREQ(w->stateName(), "Thinking");
  EXPECT_EQ(theActorMap.at(4, 1), w);
  EXPECT_EQ(theActorMap.at(9, 1), nullptr);
}

}  // namespace
