/*
 * Checks how the two bosses choose between chasing and wandering. The tests place one in an open
 * stage in line with the player, set chaseCounter or script the random draws, then tick it and
 * read back its state, cell and route. The counter carries the phase: negative while chasing,
 * positive while wandering. A decision normally moves it one towards zero, where a new phase is
 * drawn.
 */
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/Boss.h"
#include "game/enemies/LassBoss.h"

namespace {

class BossTest : public EnemyStage {
 protected:
  // The boss at (2,3) facing right, the player in the same row `gap` cells further on.
  template <class B>
  B* loadBoss(char kind, int gap) {
    // The boss is at column 2 and the player at 2 + gap: a gap of 3 gives "#.B..P", then padding
    // to 16 columns. With a gap over 12 the resize would cut the player off.
    std::string row = "#.";
    row += kind;
    row += std::string(static_cast<size_t>(gap - 1), '.');
    row += 'P';
    row.resize(15, '.');
    row += '#';
    std::string open = "#..............#";
    load(StageBuilder({"################", open, open, row, open, open, "################"}).facing(2, 3, 0));
    B* b = at<B>(2, 3);
    if (b) {
      // Makes the very next tick a decision.
      b->state = &B::thinking;
      b->phase = 0;
    }
    return b;
  }
};

// At 0 a new phase would normally be drawn first; here both scripted draws go to the wandering
// step and the counter stays 0.
TEST_F(BossTest, WithThePlayerBlinkingItOnlyWandersAndThePhaseStandsStill) {
  Boss* b = loadBoss<Boss>('B', 3);
  player()->blinkTicks = 10;
  script({0, 5});  // wander in the open: the coin, then seven in ten straight on
  tickOnly(b);
  EXPECT_EQ(b->chaseCounter, 0);
  EXPECT_STREQ(b->stateName(), "Walking");
  EXPECT_EQ(drawsLeft(), 0);
}

TEST_F(BossTest, NewPhasesAreDrawnWithEachClassOdds) {
  struct Case {
    const char* name;
    char kind;
    std::vector<std::int32_t> draws;
    int counterAfter;
  };
  // The counter is read after one decision, so it is already one nearer zero: draws {5, 2} start a
  // chase at -(6 + 2) = -8, which reads -7. A wander takes two more draws for its step.
  const Case cases[] = {
      {"Boss chase 6 + 2", 'B', {5, 2}, -7},
      {"Boss chase at 3 of 10", 'B', {3, 0}, -5},
      {"Boss wander 8 + 1", 'B', {2, 1, 0, 5}, 8},
      {"LassBoss wander at 3 of 10, 6 + 1", 'L', {3, 1, 0, 5}, 6},
      {"LassBoss chase at 4 of 10", 'L', {4, 3}, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor* b = c.kind == 'B' ? static_cast<Actor*>(loadBoss<Boss>('B', 3)) : loadBoss<LassBoss>('L', 3);
    ASSERT_NE(b, nullptr);
    script(c.draws);
    tickOnly(b);
    int counter = c.kind == 'B' ? static_cast<Boss*>(b)->chaseCounter : static_cast<LassBoss*>(b)->chaseCounter;
    EXPECT_EQ(counter, c.counterAfter);
    EXPECT_EQ(drawsLeft(), 0);
  }
}

TEST_F(BossTest, ChasePhaseApproachesInLineAtThreeCellsAndSearchesAtFour) {
  Boss* b = loadBoss<Boss>('B', 3);
  b->chaseCounter = -3;
  tickOnly(b);
  EXPECT_STREQ(b->stateName(), "Walking");
  EXPECT_EQ(b->cell(), (GridPoint{3, 3}));
  EXPECT_EQ(b->chaseCounter, -2);

  b = loadBoss<Boss>('B', 4);
  b->chaseCounter = -3;
  tickOnly(b);
  EXPECT_STREQ(b->stateName(), "Thinking");
  EXPECT_EQ(b->cell(), (GridPoint{2, 3}));
  EXPECT_EQ(b->pathFinder.routeLength, 4);
  // The next chase decision walks the route.
  tickOnly(b);
  EXPECT_STREQ(b->stateName(), "Walking");
  EXPECT_EQ(b->cell(), (GridPoint{3, 3}));
}

TEST_F(BossTest, AWanderDecisionDropsTheRouteSoTheNextChaseSearchesAgain) {
  Boss* b = loadBoss<Boss>('B', 4);
  b->chaseCounter = -3;
  tickOnly(b);
  ASSERT_EQ(b->pathFinder.routeLength, 4);
  b->chaseCounter = 1;
  script({0, 2});
  tickOnly(b);  // wanders: a left turn
  EXPECT_EQ(b->pathFinder.routeLength, 0);
  tickOnly(b, 3);
  ASSERT_STREQ(b->stateName(), "Thinking");
  b->chaseCounter = -3;
  player()->cellX = 7;  // one further: the fresh route is one longer
  tickOnly(b);
  EXPECT_EQ(b->pathFinder.routeLength, 5);
  EXPECT_STREQ(b->stateName(), "Thinking") << "a fresh search stands for its tick";
}

TEST_F(BossTest, ThePhaseSurvivesAStun) {
  LassBoss* b = loadBoss<LassBoss>('L', 3);
  b->chaseCounter = -4;
  b->phase = 0;
  b->stun();
  script({0});
  // A chase decision within these ticks would have moved the counter to -3.
  tickOnly(b, 72);
  EXPECT_STREQ(b->stateName(), "Waiting");
  EXPECT_EQ(b->chaseCounter, -4);
}

}  // namespace
