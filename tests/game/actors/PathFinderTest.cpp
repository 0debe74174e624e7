/*
 * Checks how a chaser finds its way: the route search, the straight line of sight, the wandering
 * and the chase that joins search and steps. Small stages are loaded, and then the route, its
 * index and the retry counter are read back. A probe actor notes each requested move as a letter
 * but never changes its own cell or facing, so tests that go on for several calls shift it by
 * hand. Random draws come from a script, and the maps are shared by the whole program, so both are
 * reset around each test. At the end the search is compared with a plain reference search on
 * random stages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/actors/Actor.h"
#include "game/actors/OfficeLady.h"
#include "game/actors/PathFinder.h"
#include "support/StageBuilder.h"
#include "support/TestImages.h"
#include "game/world/Random.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {

// Records what the route search asks of it: F step, L left, R right, S stand.
class ProbeActor : public Actor {
 public:
  // The probe is not entered in the actor map; a test that wants it to occupy a cell has to place
  // it there. No images are needed, because its drawing just adds a letter.
  ProbeActor(int x, int y, int f) : Actor(nullptr) {
    cellX = x;
    cellY = y;
    facing = f;
  }
  void stun() override {}
  void wait(TBitmap*) override {}
  void tick(TBitmap*) override {}
  void crush() override {}
  bool stepForward(TBitmap*) override {
    // A failed step is noted too. The result tells the finder whether to go on to the next cell of
    // the route or to count a retry.
    calls += 'F';
    return stepSucceeds;
  }
  void turnLeft(TBitmap*) override { calls += 'L'; }
  void turnRight(TBitmap*) override { calls += 'R'; }
  void drawStanding(TBitmap*) override { calls += 'S'; }
  const char* stateName() const override { return "Probe"; }
  const char* kindName() const override { return "Probe"; }

  std::string calls;
  bool stepSucceeds = true;
};

class PathFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    // Draws that an earlier test left unused must not reach this one.
    GameRandom::script({});
    images_ = makeTestImageManager();
    theImageManager = images_.get();
  }
  void TearDown() override {
    GameRandom::script({});
    // The world is emptied while images_ still exists, and the global pointer is cleared before
    // the fixture destroys the manager it points to.
    resetWorld();
    theImageManager = nullptr;
  }
  // Stages need a player to load; tests that do not care put her in a corner of her own.
  void load(std::vector<std::string> rows) {
    ASSERT_EQ(loadStageBytes(StageBuilder(std::move(rows)).bytes(), theImageManager), StageLoad::Ok);
  }
  std::vector<GridPoint> route() const {
    // Just the first routeLength entries belong to the current route; what lies behind them may
    // come from an earlier search.
    return {finder.route, finder.route + finder.routeLength};
  }

  // This finder belongs to no actor and serves the tests of the bare search. The tests of moves
  // use the pathFinder inside their probe.
  PathFinder finder;
  std::unique_ptr<TZelkImageManager> images_;
};

using Route = std::vector<GridPoint>;

TEST_F(PathFinderTest, OneStepToTheRight) {
  load({"#####", "#...#", "#####", "#P###"});
  finder.findRoute({1, 1}, {2, 1});
  EXPECT_EQ(finder.routeLength, 1);
  // The start is not part of the route: the first entry is the cell to step into next.
  EXPECT_EQ(route(), (Route{{2, 1}}));
  EXPECT_EQ(finder.routeIndex, 0);
}

TEST_F(PathFinderTest, LongCorridorKeepsOnlyTheFirstEightCells) {
  load({"################", "#..............#", "################", "#P##"});
  finder.retries = 5;
  finder.findRoute({1, 1}, {13, 1});  // 12 steps
  EXPECT_EQ(finder.routeLength, 8);
  // The target is 12 steps away, but the route has room for 8, so it stops at (9, 1). A chase has
  // to search again once these cells are used up.
  EXPECT_EQ(route(), (Route{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}));
  EXPECT_EQ(finder.retries, 0);
}

TEST_F(PathFinderTest, ExactlyEightStepsEndsOnTheTarget) {
  load({"################", "#..............#", "################", "#P##"});
  finder.findRoute({1, 1}, {9, 1});
  // Eight steps just fit, so here the last entry is the target itself and not a cell on the way.
  EXPECT_EQ(finder.routeLength, 8);
  EXPECT_EQ(finder.route[7], (GridPoint{9, 1}));
}

// Around a block the way back from the target takes the first of right, down, left, up that
// lies one step nearer to the start.
TEST_F(PathFinderTest, TiesAreBrokenOnTheWayBackInFacingOrder) {
  struct Case {
    GridPoint start, target;
    Route expected;
  };
  const Case cases[] = {
      // From the target (3,3): right and down are walls, left (2,3) comes before up (3,2).
      {{1, 1}, {3, 3}, {{1, 2}, {1, 3}, {2, 3}, {3, 3}}},
      // From the target (1,1): right (2,1) comes before down (1,2).
      {{3, 3}, {1, 1}, {{3, 2}, {3, 1}, {2, 1}, {1, 1}}},
      // From (1,3): right (2,3) before up (1,2).
      {{3, 1}, {1, 3}, {{3, 2}, {3, 3}, {2, 3}, {1, 3}}},
  };
  // One stage serves the three cases: a ring of floor around a single block, where opposite
  // corners have two ways of four steps each.
  load({"#####", "#...#", "#.#.#", "#...#", "#####", "#P###"});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start.x << "," << c.start.y);
    finder.findRoute(c.start, c.target);
    EXPECT_EQ(route(), c.expected);
  }
}

TEST_F(PathFinderTest, TargetOnAnObstacleIsReachedFromBesideIt) {
  load({"######", "#..#.#", "######", "#P####"});
  finder.findRoute({1, 1}, {3, 1});
  EXPECT_EQ(finder.routeLength, 2);
  // The target's own tile may be closed, because reaching a cell next to it ends the search. The
  // route still names the wall cell as its last step.
  EXPECT_EQ(route(), (Route{{2, 1}, {3, 1}}));
}

TEST_F(PathFinderTest, UnreachableTargetLeavesNoRoute) {
  load({"######", "#..#.#", "######", "#P####"});
  // Values of an older route are put in first, to show that a failed search clears them as well.
  finder.routeLength = 3;
  finder.routeIndex = 2;
  finder.retries = 9;
  finder.findRoute({1, 1}, {4, 1});  // behind the wall, its own tile open
  EXPECT_EQ(finder.routeLength, 0);
  EXPECT_EQ(finder.routeIndex, 0);
  EXPECT_EQ(finder.retries, 0);
}

TEST_F(PathFinderTest, StartEqualToTargetGoesToANeighbourAndBack) {
  load({"#####", "#...#", "#####", "#P###"});
  // The search looks for the target among neighbours, so the start is not found at distance 0 but
  // again at distance 2. On the way back right comes before left, hence (3, 1).
  finder.findRoute({2, 1}, {2, 1});
  EXPECT_EQ(route(), (Route{{3, 1}, {2, 1}}));
}

// A stage with floor along its border: the cells beyond the grid must read as walls.
TEST_F(PathFinderTest, CellsOutsideTheGridAreNotPassable) {
  load({"...#............", "##.#", "...#", "#P##"});
  finder.findRoute({0, 0}, {0, 2});
  EXPECT_EQ(route(), (Route{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
  // Eleven steps to the left, of which eight are kept. The search begins in the last column, where
  // the neighbour on the right is already off the grid.
  finder.findRoute({15, 0}, {4, 0});
  EXPECT_EQ(finder.routeLength, 8);
  EXPECT_EQ(finder.route[0], (GridPoint{14, 0}));
}

// The wander table: the actor at (2,2) faces right; front (3,2), left (2,1), right (2,3).
TEST_F(PathFinderTest, WanderFollowsItsTable) {
  struct Case {
    bool front, left, right;
    std::vector<std::int32_t> draws;
    std::string expected;
  };
  // With one way open no number is drawn. With none open, or just the two sides, an even draw
  // turns left and an odd one right. When ahead and both sides are open two numbers are used: the
  // first settles the side, 0 left and 1 right, and the second whether to turn at all, where 5
  // goes ahead and 2 turns.
  const Case cases[] = {
      {false, false, false, {4}, "L"},     {false, false, false, {5}, "R"},
      {false, true, true, {2}, "L"},       {false, true, true, {3}, "R"},
      {false, false, true, {}, "R"},       {false, true, false, {}, "L"},
      {true, false, false, {}, "F"},       {true, false, true, {13}, "F"},
      {true, false, true, {12}, "R"},      {true, true, false, {9}, "F"},
      {true, true, false, {10}, "L"},      {true, true, true, {1, 5}, "F"},
      {true, true, true, {1, 2}, "R"},     {true, true, true, {0, 2}, "L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "front " << c.front << " left " << c.left << " right " << c.right);
    std::string row1 = std::string("##") + (c.left ? "." : "#") + "##";
    // The cell behind, (1, 2), stays open in each case. It is never counted as a way: in a dead
    // end the actor makes a quarter turn.
    std::string row2 = std::string("#..") + (c.front ? "." : "#") + "#";
    std::string row3 = std::string("##") + (c.right ? "." : "#") + "##";
    load({"#####", row1, row2, row3, "#####", "#P###"});
    ProbeActor a(2, 2, 0);
    // A route left over from a chase must be dropped by wandering, as the actor no longer follows
    // it.
    a.pathFinder.routeLength = 4;
    GameRandom::script(c.draws);
    a.pathFinder.wander(&a, nullptr);
    EXPECT_EQ(a.calls, c.expected);
    // No draw may be left, so the test also fixes how many random numbers each case uses up.
    EXPECT_EQ(GameRandom::scriptedLeft(), 0);
    EXPECT_EQ(a.pathFinder.routeLength, 0);
  }
}

TEST_F(PathFinderTest, WanderCountsACellHoldingAnActorAsClosed) {
  load({"#####", "##.##", "#....", "##.##", "#####", "#P###"});
  ProbeActor a(2, 2, 0);
  ProbeActor other(3, 2, 0);
  theActorMap.place(&other);
  // By its tiles alone (3, 2) would be open and the actor could walk on. The entry in the actor
  // map closes it.
  GameRandom::script({2});  // left and right open, front held: the coin, even turns left
  a.pathFinder.wander(&a, nullptr);
  // The map holds a pointer to a local actor, so it is emptied before that actor goes out of
  // scope.
  theActorMap.clear();
  EXPECT_EQ(a.calls, "L");
}

TEST_F(PathFinderTest, LineDistanceSeesOnlyAlongClearTiles) {
  // The player at (2,1); a desk at (2,2) can be switched in; the probe below her.
  struct Case {
    const char* name;
    bool desk;
    GridPoint probe;
    int blink;
    int range;
    int expected;
  };
  // The result counts the cells from probe to player, (2, 4) to (2, 1) being 3, and is -1 when
  // there is no line. Sharing her cell also gives -1 and not 0, and a blinking player is not seen
  // at all.
  const Case cases[] = {
      {"clear line three cells", false, {2, 4}, 0, 8, 3},
      {"desk in between", true, {2, 4}, 0, 8, -1},
      {"player blinking", false, {2, 4}, 5, 8, -1},
      {"beyond range", false, {2, 4}, 0, 2, -1},
      {"same row to the right", false, {4, 1}, 0, 8, 2},
      {"diagonal", false, {3, 3}, 0, 8, -1},
      {"same cell", false, {2, 1}, 0, 8, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load({"######", "#.P..#", std::string("#.") + (c.desk ? "#" : ".") + "..#", "#....#", "#....#", "######"});
    // Loading brings in a new player, so the blink count has to be set after it.
    theActorList.player->blinkTicks = c.blink;
    ProbeActor a(c.probe.x, c.probe.y, 0);
    EXPECT_EQ(a.pathFinder.lineDistance(&a, theActorList.player, c.range), c.expected);
  }
}

TEST_F(PathFinderTest, LineDistanceIgnoresActorsInBetween) {
  load({"######", "#.P..#", "#....#", "#....#", "#....#", "######"});
  ProbeActor between(2, 2, 0);
  // An actor closes a cell for wandering but does not block the view: the line is judged by tiles
  // alone.
  theActorMap.place(&between);
  ProbeActor a(2, 4, 0);
  EXPECT_EQ(a.pathFinder.lineDistance(&a, theActorList.player, 8), 3);
  theActorMap.clear();
}

TEST_F(PathFinderTest, ApproachInLineTurnsTowardsThePlayer) {
  struct Case {
    int facing;
    std::string expected;
  };
  // The player stands straight above the probe (direction 3).
  const Case cases[] = {{3, "F"}, {2, "R"}, {0, "L"}, {1, "L"}};
  load({"######", "#.P..#", "#....#", "#....#", "#....#", "######"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    ProbeActor a(2, 4, c.facing);
    a.pathFinder.routeLength = 5;
    // The player is exactly 3 cells away, so the range includes its limit. Seeing her also drops
    // the stored route.
    EXPECT_TRUE(a.pathFinder.approachInLine(&a, theActorList.player, 3, nullptr));
    EXPECT_EQ(a.calls, c.expected);
    EXPECT_EQ(a.pathFinder.routeLength, 0);
  }
}

TEST_F(PathFinderTest, ApproachInLineWithoutALineDoesNothing) {
  load({"######", "#.P..#", "#....#", "#....#", "#....#", "######"});
  ProbeActor a(2, 4, 3);
  a.pathFinder.routeLength = 5;
  // With a range of 2 the player at distance 3 is out of sight. The call then leaves the route as
  // it was, so that the caller can go on following it.
  EXPECT_FALSE(a.pathFinder.approachInLine(&a, theActorList.player, 2, nullptr));
  EXPECT_EQ(a.calls, "");
  EXPECT_EQ(a.pathFinder.routeLength, 5);
}

TEST_F(PathFinderTest, FollowRouteGivesUpAfterSixteenFailedSteps) {
  load({"#######", "#.....#", "#######", "#P#####"});
  ProbeActor a(1, 1, 0);
  a.stepSucceeds = false;
  a.pathFinder.findRoute({1, 1}, {4, 1});
  // A failed step still returns true and is tried again on the next call, with the index
  // unchanged. Call 17 finds the 16 retries used up, gives up without another step and clears the
  // route.
  for (int i = 0; i < PathFinder::MaxRetries; ++i) ASSERT_TRUE(a.pathFinder.followRoute(&a, nullptr));
  EXPECT_EQ(a.calls, std::string(16, 'F'));
  EXPECT_FALSE(a.pathFinder.followRoute(&a, nullptr));
  EXPECT_EQ(a.pathFinder.routeLength, 0);
  EXPECT_EQ(a.pathFinder.retries, 0);
}

TEST_F(PathFinderTest, FollowRouteWalksTurnsAndDropsARouteBehindTheActor) {
  load({"#######", "#.....#", "#.....#", "#######", "#P#####"});
  ProbeActor a(1, 1, 1);  // facing down, the route leads right: a left turn
  a.pathFinder.findRoute({1, 1}, {3, 1});
  // The next cell (2, 1) is to the right of an actor facing down, so this call just turns. A turn
  // does not advance the route index.
  EXPECT_TRUE(a.pathFinder.followRoute(&a, nullptr));
  // The probe does not carry out the turn it was asked for, so its facing is set by hand before
  // the step.
  a.facing = 0;
  EXPECT_TRUE(a.pathFinder.followRoute(&a, nullptr));
  EXPECT_EQ(a.calls, "LF");
  EXPECT_EQ(a.pathFinder.routeIndex, 1);
  // Pushed away: the next cell (3,1) now lies behind it.
  a.cellX = 4;
  // The index points to (3, 1), which from column 4 with facing right is straight behind. The
  // route is given up and no move is made.
  EXPECT_FALSE(a.pathFinder.followRoute(&a, nullptr));
  EXPECT_EQ(a.pathFinder.routeLength, 0);
}

TEST_F(PathFinderTest, ChaseSearchesWhenTheRouteIsUsedUpOrKeepsFailing) {
  load({"#######", "#.....#", "#######", "#P#####"});
  ProbeActor a(1, 1, 0);
  // A search takes up the whole tick: the actor stands now and takes the first step on the next
  // call.
  a.pathFinder.chase(&a, {4, 1}, nullptr);  // no route yet: search and stand
  EXPECT_EQ(a.calls, "S");
  EXPECT_EQ(a.pathFinder.routeLength, 3);
  a.pathFinder.chase(&a, {4, 1}, nullptr);
  EXPECT_EQ(a.calls, "SF");
  EXPECT_EQ(a.pathFinder.routeIndex, 1);

  a.stepSucceeds = false;
  // The step that succeeded is carried out by hand, which puts the probe on the first cell of its
  // route.
  a.cellX = 2;
  for (int i = 0; i < PathFinder::MaxRetries; ++i) a.pathFinder.chase(&a, {4, 1}, nullptr);
  EXPECT_EQ(a.pathFinder.retries, 16);
  a.calls.clear();
  // The retries are at their limit, so the old route is given up and a new one is searched from
  // (2, 1) in the same call. It has 2 steps, and the actor stands for this tick.
  a.pathFinder.chase(&a, {4, 1}, nullptr);
  EXPECT_EQ(a.calls, "S");
  EXPECT_EQ(a.pathFinder.retries, 0);
  EXPECT_EQ(a.pathFinder.routeLength, 2);
}

TEST_F(PathFinderTest, ChaseTurnsRightTowardsACellBehind) {
  load({"#######", "#.....#", "#######", "#P#####"});
  ProbeActor a(2, 1, 0);
  a.pathFinder.findRoute({2, 1}, {1, 1});
  // The first cell of the route is behind the actor. Following the route alone would give up here,
  // but a chase begins to turn round, to the right.
  a.pathFinder.chase(&a, {1, 1}, nullptr);
  EXPECT_EQ(a.calls, "R");
}

}  // namespace

namespace {
// The search as it was written first, over a plain grid with bound checks, kept as the yardstick
// for the one in PathFinder: the chasers must take exactly the same routes.
struct ReferenceRoute {
  GridPoint route[8];
  int length = 0;
};
// Spreads out from the start in waves of equal distance until a neighbour is the target, then
// walks back along falling distances. The order right, down, left, up settles ties on the way
// back, and that order has to match for the routes to be the same.
ReferenceRoute referenceSearch(GridPoint start, GridPoint target) {
  constexpr std::int8_t unvisited = 127, closed = -1;
  std::int8_t cost[GridSize][GridSize];
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) cost[x][y] = theStageMap.isPassable(x, y) ? unvisited : closed;
  // Cells off the grid read as closed. They are never entered, yet a start out there can still
  // step onto the grid.
  auto at = [&](GridPoint p) { return insideGrid(p.x, p.y) ? cost[p.x][p.y] : closed; };
  auto step = [](GridPoint p, int k) { return GridPoint{p.x + DirectionSteps[k].dx, p.y + DirectionSteps[k].dy}; };
  std::vector<GridPoint> current{start}, next;
  // The start gets distance 0 even if its tile is a wall, so a search may begin inside one.
  if (insideGrid(start.x, start.y)) cost[start.x][start.y] = 0;
  int distance = 0;
  for (bool reached = false; !reached;) {
    ++distance;
    next.clear();
    for (std::size_t i = 0; i < current.size() && !reached; ++i)
      for (int k = 0; k < 4; ++k) {
        GridPoint q = step(current[i], k);
        // The target is compared before its tile is looked at, so a wall, a cell just off the grid
        // or the start itself can be reached.
        if (q == target) {
          reached = true;
          break;
        }
        // Closed cells hold -1 and visited ones at most the current distance, so this lets in just
        // the unvisited cells with 127.
        if (at(q) > distance) {
          cost[q.x][q.y] = static_cast<std::int8_t>(distance);
          next.push_back(q);
        }
      }
    // A wave without new cells means that the target is out of reach; the result has length 0.
    if (!reached && next.empty()) return {};
    std::swap(current, next);
  }
  ReferenceRoute r;
  r.length = std::min(distance, 8);
  // This holds for up to 8 steps. On a longer way the walk back overwrites it: at distance 12 the
  // cell 8 steps from the start ends up in route[7].
  r.route[r.length - 1] = target;
  GridPoint cur = target;
  for (int e = distance - 1; e >= 1; --e) {
    for (int k = 0; k < 4; ++k)
      if (at(step(cur, k)) == e) {
        cur = step(cur, k);
        break;
      }
    // Cells farther than the route is long are walked through but not stored.
    if (e <= r.length) r.route[e - 1] = cur;
  }
  return r;
}
}  // namespace

// Random stages (open, walled, mazy, not walled in along the border) and random ends, on the
// grid, on its edge, just off it and far off it: the same route as the yardstick's, every time,
// and the search state a chase reads afterwards is reset the same way.
TEST_F(PathFinderTest, TakesTheSameRoutesAsTheFirstSearchOnRandomStages) {
  // The fixed seed gives the same stages on each run with one standard library; another library
  // may spread the numbers differently.
  std::mt19937 rng(20261218);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int reachedCount = 0, searches = 0;
  for (int stage = 0; stage < 300; ++stage) {
    // The share of closed cells is drawn once for each stage, from 0 to 60 in 100, so open floors
    // and dense mazes both occur. About three in four of the closed cells become '#', the others a
    // blank.
    const int wallsIn100 = pick(0, 60);
    std::vector<std::string> rows(GridSize, std::string(GridSize, '.'));
    for (auto& row : rows)
      for (char& c : row) c = pick(0, 99) < wallsIn100 ? (pick(0, 3) ? '#' : ' ') : '.';
    // The player is set last, over whatever was there, because a stage without her does not load.
    rows[pick(0, GridSize - 1)][pick(0, GridSize - 1)] = 'P';
    resetWorld();
    load(rows);
    for (int i = 0; i < 60; ++i) {
      // Of ten ends about eight lie on the grid, one may lie just outside it and one may be up to
      // 40 cells away.
      auto end = [&] {
        switch (pick(0, 9)) {
          case 0: return GridPoint{pick(-1, GridSize), pick(-1, GridSize)};  // the edge and just off it
          case 1: return GridPoint{pick(-40, 40), pick(-40, 40)};
          default: return GridPoint{pick(0, GridSize - 1), pick(0, GridSize - 1)};
        }
      };
      const GridPoint start = end(), target = end();
      SCOPED_TRACE(testing::Message() << "stage " << stage << " from " << start.x << "," << start.y << " to "
                                      << target.x << "," << target.y);
      // Both fields start from values other than 0, so the checks below prove a reset even where
      // no route is found.
      finder.routeIndex = 5;
      finder.retries = 7;
      finder.findRoute(start, target);
      const ReferenceRoute expected = referenceSearch(start, target);
      ++searches;
      reachedCount += expected.length > 0;
      // The comparison covers length and cells in order. A mismatch ends the test at once, and the
      // trace names the stage and both ends.
      ASSERT_EQ(route(), Route(expected.route, expected.route + expected.length));
      EXPECT_EQ(finder.routeIndex, 0);
      EXPECT_EQ(finder.retries, 0);
    }
  }
  // If nearly all searches failed, or none did, equal results would prove little, so both outcomes
  // have to occur.
  EXPECT_GT(reachedCount, searches / 4) << "the stages leave enough routes to compare";
  EXPECT_LT(reachedCount, searches) << "and enough ends out of reach";
}
