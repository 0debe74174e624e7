/*
 * Follows MachoMan from Thinking through Bracing to Guarding and checks what each hit does to him.
 * The player's distance, her state and scripted draws decide whether he braces and, 48 ticks into
 * the guard, whether he keeps it. With the guard up a train stops against him and a shove does not
 * move him, though the shove and crush() still stun him.
 */
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/MachoMan.h"
#include "game/enemies/OfficeWorker.h"

namespace {

class MachoManTest : public EnemyStage {
 protected:
  // MachoMan at (2,3) facing right; the player in the same row `gap` cells on.
  MachoMan* loadMacho(int gap) {
    // gap must be 1 to 12: at 0 the length gap - 1 would wrap to a huge size, and past 12 the
    // resize would cut off the player. For gap 3 the row starts "#.M..P", with her at column 5.
    std::string row = "#.M" + std::string(static_cast<size_t>(gap - 1), '.') + "P";
    row.resize(15, '.');
    row += '#';
    std::string open = "#..............#";
    load(StageBuilder({"################", open, open, row, open, open, "################"}).facing(2, 3, 0));
    MachoMan* m = at<MachoMan>(2, 3);
    if (m) {
      m->state = &MachoMan::thinking;
      m->phase = 0;
    }
    return m;
  }
  void raiseGuard(MachoMan* m) {
    m->chip = 15;
    m->state = &MachoMan::bracing;
    m->phase = 0;
    tickOnly(m, 25);
    // A failed assertion here ends only this helper, so the calling test goes on.
    ASSERT_TRUE(m->isGuarding());
  }
};

TEST_F(MachoManTest, BracesWhenThePlayerIsCloseInLineOrDashing) {
  struct Case {
    const char* name;
    int gap;
    bool dashing;
    int blink;
    std::vector<std::int32_t> draws;
    const char* state;
  };
  // Mod 4, 24 gives 0 and braces, 5 gives 1 and steps. Next to him, or dashing in sight, she makes
  // him brace without a draw. At eight cells the draw of 5 is still taken before he wanders on 1
  // and 2; at nine, or while she blinks, he wanders at once.
  const Case cases[] = {
      {"next to him", 1, false, 0, {}, "Bracing"},
      {"three cells, one in four", 3, false, 0, {24}, "Bracing"},
      {"three cells, otherwise steps at her", 3, false, 0, {5}, "Walking"},
      {"three cells, she dashes", 3, true, 0, {}, "Bracing"},
      {"eight cells, out of approach range: wanders", 8, false, 0, {5, 1, 2}, "Turning"},
      {"nine cells, out of sight: wanders", 9, false, 0, {1, 2}, "Turning"},
      {"blinking: out of sight", 1, false, 3, {1, 2}, "Turning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachoMan* m = loadMacho(c.gap);
    ASSERT_NE(m, nullptr);
    player()->blinkTicks = c.blink;
    if (c.dashing) player()->state = &OfficeLady::dashing;
    script(c.draws);
    tickOnly(m);
    EXPECT_STREQ(m->stateName(), c.state);
    EXPECT_EQ(drawsLeft(), 0);
  }
}

TEST_F(MachoManTest, GuardIsUpOnTheTwentyFifthTick) {
  MachoMan* m = loadMacho(1);
  std::vector<int> chips;
  for (int i = 0; i < 25; ++i) {
    tickOnly(m);
    chips.push_back(m->chip);
    if (i < 24) {
      EXPECT_STREQ(m->stateName(), "Bracing");
    }
  }
  std::vector<int> expected;
  // Six chips of four ticks, then 22 as the guard goes up: 24 + 1 = 25, the decision tick
  // included.
  for (int chip = 16; chip <= 21; ++chip) expected.insert(expected.end(), 4, chip);
  expected.push_back(22);
  EXPECT_EQ(chips, expected);
  EXPECT_STREQ(m->stateName(), "Guarding");
  EXPECT_TRUE(m->isBlocker());
  EXPECT_FALSE(m->isStunned()) << "a guarding MachoMan still hurts on touch";
  // The held guard loops 23..28, four ticks each.
  tickOnly(m);
  EXPECT_EQ(m->chip, 23);
  tickOnly(m, 4 * 6);
  EXPECT_EQ(m->chip, 23);
}

TEST_F(MachoManTest, GuardIsReexaminedAfter48Ticks) {
  struct Case {
    const char* name;
    int gap;
    bool dashing;
    std::vector<std::int32_t> draws;
    bool held;
  };
  const Case cases[] = {
      {"she dashes far away", 9, true, {}, true},
      {"within 4, two in three", 4, false, {1}, true},
      {"within 4, one in three", 4, false, {2}, false},
      {"beyond 4", 5, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachoMan* m = loadMacho(1);
    raiseGuard(m);
    player()->cellX = 2 + c.gap;
    if (c.dashing) player()->state = &OfficeLady::dashing;
    tickOnly(m, 47);
    EXPECT_TRUE(m->isGuarding());
    // Scripted after 47 ticks, so the draw can only belong to the 48th.
    script(c.draws);
    tickOnly(m);
    EXPECT_EQ(m->isGuarding(), c.held);
    // A held guard goes on from phase 24, a dropped one starts the next state from 0.
    EXPECT_EQ(m->phase, c.held ? 24 : 0);
    if (!c.held) {
      EXPECT_EQ(m->chip, 0);
    }
    EXPECT_EQ(drawsLeft(), 0);
  }
}

TEST_F(MachoManTest, GuardStopsATrainDeadAndCreditsOnlyHisPoints) {
  load(StageBuilder({"#########", "#.W...M.#", "#.......#", "#.......#", "#P......#", "#########"}).facing(6, 1, 2));
  auto* m = at<MachoMan>(6, 1);
  auto* w = at<OfficeWorker>(2, 1);
  raiseGuard(m);
  // The worker rides a train towards him: picture at (3,1), cell (4,1).
  w->leaveMap();
  // cellY and the pixel row need no change, as the worker was loaded in row 1.
  w->cellX = 4;
  w->pixelX = 3 * CellWidth;
  w->facing = 0;
  w->phase = 0;
  w->detached = false;
  w->state = &OfficeWorker::pushed;
  theActorList.flyer = w;
  theItemMap.bonusCounter = 0;
  effectLog().clear();
  // Whole passes, so he ticks too; twelve is only a limit, as the loop ends with the flyer.
  for (int i = 0; i < 12 && theActorList.flyer; ++i) playTicks(1);
  EXPECT_EQ(theActorList.flyer, nullptr);
  // His own 4 points; the worker's 2 are not added, unlike at a wall, where both riders counted.
  EXPECT_EQ(theItemMap.bonusCounter, 4);
  EXPECT_EQ(soundCount("crush2.wav"), 1);
  EXPECT_TRUE(m->isGuarding());
  EXPECT_EQ(m->cell(), (GridPoint{6, 1}));
  EXPECT_EQ(theActorMap.at(6, 1), m);
  EXPECT_TRUE(w->isStunned());
  // It met him with its cell at (6,1), his own, and bounced back a cell.
  EXPECT_EQ(w->cell(), (GridPoint{5, 1}));
  EXPECT_EQ(w->pixelX, 5 * CellWidth);
  EXPECT_EQ(theActorMap.at(5, 1), w);
}

TEST_F(MachoManTest, ShoveMovesHimOnlyIntoAFreeTileWithHisGuardDown) {
  struct Case {
    const char* name;
    bool guarding;
    bool wallBeyond;
    bool moves;
  };
  const Case cases[] = {
      {"guard down, free tile", false, false, true},
      {"guarding", true, false, false},
      {"guard down, wall beyond", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string row = c.wallBeyond ? "#..M#..#" : "#..M...#";
    load(StageBuilder({"########", "#......#", row, "#......#", "#P.....#", "########"}).facing(3, 2, 1));
    auto* m = at<MachoMan>(3, 2);
    if (c.guarding) raiseGuard(m);
    // She ends her dash in his cell, pushing right.
    player()->placeAt(3, 2, 0);
    effectLog().clear();
    // shove answers whether he moved. In all three cases he ends stunned and turned to facing 2,
    // opposite the push of 0; the crash sounds only if he moves.
    EXPECT_EQ(m->shove(player(), 0), c.moves);
    EXPECT_TRUE(m->isStunned());
    EXPECT_EQ(int(m->facing), 2) << "he faces the pusher";
    if (c.moves) {
      EXPECT_EQ(m->cell(), (GridPoint{4, 2}));
      EXPECT_EQ(theActorMap.at(4, 2), m);
      EXPECT_EQ(soundCount("crush2.wav"), 1);
    } else {
      EXPECT_EQ(m->cell(), (GridPoint{3, 2}));
      EXPECT_EQ(theActorMap.at(3, 2), m);
      EXPECT_EQ(effectLog().count(), 0);
    }
  }
}

TEST_F(MachoManTest, TheSideCrushStillStunsAGuardingMachoMan) {
  MachoMan* m = loadMacho(1);
  raiseGuard(m);
  m->crush();
  EXPECT_TRUE(m->isStunned());
}

}  // namespace
