/*
 * Puts a GhostMan in small mazes and checks when he throws his fire ball, how the throw runs and
 * how the ball comes back. The helper starts him in Thinking with phase 0, so the first tick is a
 * decision, and draws are scripted after the load, just before the ticks that use them. A finished
 * throw leaves a FireBall in the item map that points back to its owner; until it burns out or is
 * taken, hasFireBall is 0 and his poses lose their offset of 16.
 */
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/GhostMan.h"

namespace {

class GhostManTest : public EnemyStage {
 protected:
  GhostMan* loadGhost(std::vector<std::string> rows, int x, int y, int facing = 0) {
    load(StageBuilder(std::move(rows)).facing(x, y, facing));
    GhostMan* g = at<GhostMan>(x, y);
    if (g) {
      g->state = &GhostMan::thinking;
      g->phase = 0;
    }
    return g;
  }
  // Thinks until the throw is over (28 ticks from the decision).
  void throwOnce(GhostMan* g) {
    // 4 is below 5 of 10, so he throws; the decision itself is the first of the 28 ticks.
    script({4});
    tickOnly(g, 28);
  }
};

// The ghost at (3,3): a crossing of one-cell corridors, four wall corners, four open sides.
const std::vector<std::string> Crossing = {"#######", "###.###", "###.###", "#..G..#", "###.###", "###.###",
                                           "#P#####"};
const std::vector<std::string> TCrossing = {"#######", "#######", "#######", "#..G..#", "###.###", "###.###",
                                            "#P#####"};
const std::vector<std::string> OpenRoom = {"#######", "#.....#", "#.....#", "#..G..#", "#.....#", "#.....#",
                                           "#P#####"};
const std::vector<std::string> Corridor = {"#######", "#######", "#######", "#..G..#", "#######", "#######",
                                           "#P#####"};

TEST_F(GhostManTest, ThrowsOnlyAtCrossingsAboutHalfTheTime) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    std::int32_t draw;
    bool throws;
  };
  // Draws count mod 10: 14 gives 4 and throws, 5 does not. The open room and the corridor get 0,
  // which would throw at a crossing, so the shape alone refuses.
  const Case cases[] = {
      {"crossing, 4 of 10", Crossing, 4, true},   {"crossing, 5 of 10", Crossing, 5, false},
      {"T crossing", TCrossing, 14, true},        {"open room", OpenRoom, 0, false},
      {"corridor, two sides", Corridor, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostMan* g = loadGhost(c.map, 3, 3);
    ASSERT_NE(g, nullptr);
    g->returningHome = true;
    g->pathFinder.routeLength = 0;
    // The spare draws serve the cases that wander; a throw takes only the first, leaving 2.
    script({c.draw, 0, 0});
    tickOnly(g);
    EXPECT_EQ(std::string(g->stateName()) == "Throwing", c.throws);
    if (c.throws) {
      EXPECT_EQ(g->chip, 32);
      EXPECT_FALSE(g->returningHome);
      EXPECT_EQ(drawsLeft(), 2);
    }
  }
}

TEST_F(GhostManTest, NoThrowOntoAnItemOrWithoutItsBall) {
  GhostMan* g = loadGhost({"#######", "###.###", "###.###", "#..G..#", "###.###", "###.###", "#P#####"}, 3, 3);
  ASSERT_TRUE(theItemMap.createItem({3, okScoreItem}, theImageManager->listForKind(okScoreItem), 3, 3));
  script({0, 0, 0});
  tickOnly(g);
  EXPECT_STRNE(g->stateName(), "Throwing");

  g = loadGhost(Crossing, 3, 3);
  // Here the cell is empty and the draw would do, so only the missing ball prevents the throw.
  g->hasFireBall = 0;
  script({0, 0, 0});
  tickOnly(g);
  EXPECT_STRNE(g->stateName(), "Throwing");
}

TEST_F(GhostManTest, ThrowLasts28TicksThenTheBallLiesInItsCell) {
  GhostMan* g = loadGhost(Crossing, 3, 3);
  script({4});
  std::vector<int> chips;
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(theItemMap.itemAt(3, 3), nullptr);
    tickOnly(g);
    chips.push_back(g->chip);
  }
  // Three ticks of chip 32, four each of 33 to 38 and one of 39: 3 + 24 + 1 = 28.
  std::vector<int> expected(3, 32);
  for (int chip = 33; chip <= 38; ++chip) expected.insert(expected.end(), 4, chip);
  expected.push_back(39);
  EXPECT_EQ(chips, expected);
  EXPECT_STREQ(g->stateName(), "Thinking");
  EXPECT_EQ(g->hasFireBall, 0);
  auto* ball = dynamic_cast<FireBall*>(theItemMap.itemAt(3, 3));
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->owner, static_cast<FireBallOwner*>(g));
  EXPECT_EQ(g->cell(), (GridPoint{3, 3}));
}

TEST_F(GhostManTest, WithoutItsBallEveryPoseIsOfTheFirstSixteenChips) {
  GhostMan* g = loadGhost(Crossing, 3, 3);
  throwOnce(g);
  ASSERT_EQ(g->hasFireBall, 0);
  g->phase = 0;
  ASSERT_TRUE(g->stepForward(&frame));
  EXPECT_EQ(g->chip, 0);
  tickOnly(g, 10);
  EXPECT_EQ(g->chip, 0);
  g->phase = 0;
  g->turnRight(&frame);
  // The call is the turn's first tick, so two more reach the third, where the new facing shows.
  tickOnly(g, 2);
  EXPECT_EQ(g->chip, 4);
  // With the ball back, the same poses are 16 further on.
  g->regainFireBall();
  g->phase = 0;
  g->turnRight(&frame);
  tickOnly(g, 2);
  EXPECT_EQ(g->chip, 8 + 16);
}

TEST_F(GhostManTest, BallComesBackWhenItBurnsOut) {
  GhostMan* g = loadGhost(Crossing, 3, 3);
  TickCount = 100;
  throwOnce(g);
  auto* ball = dynamic_cast<FireBall*>(theItemMap.itemAt(3, 3));
  ASSERT_NE(ball, nullptr);
  // tickOnly leaves TickCount alone, so the test sets it: the ball survives expiryTick - 1 and
  // goes at expiryTick.
  TickCount = ball->expiryTick - 1;
  theItemMap.tick(&frame);
  EXPECT_EQ(g->hasFireBall, 0);
  TickCount = ball->expiryTick;
  theItemMap.tick(&frame);
  EXPECT_EQ(theItemMap.itemAt(3, 3), nullptr);
  EXPECT_EQ(g->hasFireBall, 1);
  // With the ball back and the cell empty, it may throw again.
  g->state = &GhostMan::thinking;
  script({0});
  tickOnly(g);
  EXPECT_STREQ(g->stateName(), "Throwing");
}

TEST_F(GhostManTest, BallComesBackWhenThePlayerTakesIt) {
  GhostMan* g = loadGhost(Crossing, 3, 3);
  throwOnce(g);
  ASSERT_NE(theItemMap.itemAt(3, 3), nullptr);
  player()->cellX = 3;
  player()->cellY = 3;
  theItemMap.collectAt(player());
  EXPECT_EQ(theItemMap.itemAt(3, 3), nullptr);
  EXPECT_EQ(g->hasFireBall, 1);
  EXPECT_EQ(player()->life, 2);
}

TEST_F(GhostManTest, AHitDuringTheThrowKeepsTheBall) {
  GhostMan* g = loadGhost(Crossing, 3, 3);
  script({4});
  tickOnly(g, 10);
  g->stun();
  // 10 + 30 ticks run past the 28 of a full throw, so an unbroken one would have dropped the ball
  // by now.
  tickOnly(g, 30);
  EXPECT_EQ(g->hasFireBall, 1);
  EXPECT_EQ(theItemMap.itemAt(3, 3), nullptr);
}

TEST_F(GhostManTest, NineStepsFromHomeWandersTenGoesHomeFourTimesInFive) {
  const std::vector<std::string> corridor = {"################", "#..............#", "################",
                                             "#P##"};
  struct Case {
    int x;
    std::vector<std::int32_t> draws;
    bool searches;
  };
  // Home is column 1, so column 10 is nine steps away and 11 is ten. At ten a draw of 2 searches
  // the route, which uses up the tick without moving; a draw of 1 wanders.
  const Case cases[] = {{10, {}, false}, {11, {2}, true}, {11, {1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    std::vector<std::string> rows = corridor;
    rows[1][c.x] = 'G';
    GhostMan* g = loadGhost(rows, c.x, 1, 2);
    ASSERT_NE(g, nullptr);
    g->homeCellX = 1;
    g->homeCellY = 1;
    script(c.draws);
    tickOnly(g);
    EXPECT_EQ(g->returningHome, c.searches);
    EXPECT_EQ(drawsLeft(), 0);
    if (c.searches)
      EXPECT_EQ(g->cell(), (GridPoint{c.x, 1}));
    else
      EXPECT_STREQ(g->stateName(), "Walking");
  }
}

}  // namespace
