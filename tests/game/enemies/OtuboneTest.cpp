/*
 * Steps one Otubone through its wind-up, its rush and its wandering on a narrow walled map, and
 * checks state, facing, cell, chip and cooldown on the way. loadLane builds the map and forces the
 * enemy into its thinking state, so the next tick is a fresh decision. Random numbers are queued
 * with script, and drawsLeft tells how many a decision left unused, which shows the path it took.
 * A rush needs the player in the lane, a clear centre line and a cooldown that has run out.
 */
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/enemies/DummyDoll.h"
#include "game/enemies/Otubone.h"

namespace {

// Three open columns (1..3) over rows 1..14; Otubone at (2,1) facing down.
std::vector<std::string> columnMap() {
  // Strings are indexed as rows[y][x], so a cell (x, y) is written with its coordinates swapped.
  std::vector<std::string> rows(16, "#...#");
  rows[0] = rows[15] = "#####";
  rows[1] = "#.O.#";
  return rows;
}

class OtuboneTest : public EnemyStage {
 protected:
  // Puts the player (and optional walls or a doll) into the column map.
  Otubone* loadLane(GridPoint playerCell, std::vector<GridPoint> walls = {}, std::vector<GridPoint> dolls = {}) {
    std::vector<std::string> rows = columnMap();
    // Later marks overwrite earlier ones: a wall or a doll given for the player's own cell would
    // remove her from the map.
    rows[playerCell.y][playerCell.x] = 'P';
    for (GridPoint w : walls) rows[w.y][w.x] = '#';
    for (GridPoint d : dolls) rows[d.y][d.x] = 'D';
    load(StageBuilder(rows).facing(2, 1, 1));
    Otubone* o = at<Otubone>(2, 1);
    // A failed load must not crash here; the null goes back to the caller.
    if (o) {
      o->state = &Otubone::thinking;
      o->phase = 0;
    }
    return o;
  }
};

TEST_F(OtuboneTest, LaneIsThreeCellsWideAndEightLong) {
  struct Case {
    const char* name;
    GridPoint player;
    std::vector<GridPoint> walls;
    bool windsUp;
  };
  // Distances count from Otubone's row 1: a player in row 9 is 8 rows ahead and still in the lane,
  // one in row 10 is 9 ahead and out of it.
  const Case cases[] = {
      {"one column beside, 8 rows", {3, 9}, {}, true},
      {"one column beside, 9 rows", {3, 10}, {}, false},
      {"other side, 5 rows", {1, 6}, {}, true},
      {"centre line, 8 rows", {2, 9}, {}, true},
      {"a wall in the centre line hides her", {2, 6}, {{2, 3}}, false},
      {"a wall beside the lane does not", {3, 6}, {{3, 3}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Otubone* o = loadLane(c.player, c.walls);
    ASSERT_NE(o, nullptr);
    o->facing = 0;  // the lane test turns it at once, whatever it faced
    // One queued number serves as a marker: if it is still there after the tick, the wind-up was
    // chosen without a random draw.
    script({0});
    tickOnly(o);
    EXPECT_EQ(std::string(o->stateName()) == "WindingUp", c.windsUp);
    if (c.windsUp) {
      EXPECT_EQ(int(o->facing), 1);
      EXPECT_EQ(drawsLeft(), 1) << "a wind-up draws nothing";
    }
  }
}

TEST_F(OtuboneTest, WindsUpEightTicksThenRushesAndStopsBeforeAnEnemy) {
  Otubone* o = loadLane({3, 9}, {}, {{2, 7}});
  std::vector<int> chips;
  for (int i = 0; i < 8; ++i) {
    tickOnly(o);
    chips.push_back(o->chip);
  }
  // The wind-up chip goes up by one every second tick, from 32 to 35. The eighth tick already
  // starts the rush, so it shows facing 1 as 1 * 4 + 16 = 20 in place of a second 35.
  EXPECT_EQ(chips, (std::vector<int>{32, 32, 33, 33, 34, 34, 35, 1 * 4 + 16}));
  EXPECT_STREQ(o->stateName(), "Rushing");
  EXPECT_EQ(o->chargeCooldown, 6);
  EXPECT_EQ(o->cell(), (GridPoint{2, 2})) << "the cell ahead is claimed at once";
  EXPECT_EQ(theActorMap.at(2, 2), o);
  // The picture is still at row 1 although the cell is already row 2: the claim comes first and
  // the pixels catch up during the following ticks.
  EXPECT_EQ(o->pixelY, 1 * CellHeight);

  int ticks = 0;
  // The limit of 100 ticks turns a rush that does not end into a failed count instead of a hanging
  // test.
  while (std::string(o->stateName()) == "Rushing" && ticks < 100) {
    tickOnly(o);
    ++ticks;
    EXPECT_EQ(o->pixelY % 6, 0) << "twice the walking pace";
  }
  EXPECT_EQ(ticks, 4 * 5) << "rows 1 to 6 at a cell per 4 ticks";
  EXPECT_STREQ(o->stateName(), "Thinking");
  EXPECT_EQ(o->cell(), (GridPoint{2, 6}));
  EXPECT_EQ(o->pixelY, 6 * CellHeight);
  EXPECT_EQ(o->chip, 4);
  EXPECT_NE(at<DummyDoll>(2, 7), nullptr);
}

TEST_F(OtuboneTest, RushRunsThroughThePlayerAndHurtsHer) {
  Otubone* o = loadLane({2, 4}, {}, {{2, 8}});
  bool rushed = false;
  // Runs until a rush has been seen and is over again. Checking the state alone would stop at
  // once, because the enemy is not rushing yet when the loop starts.
  for (int i = 0; i < 60 && !(rushed && std::string(o->stateName()) != "Rushing"); ++i) {
    playTicks(1);
    rushed = rushed || std::string(o->stateName()) == "Rushing";
  }
  ASSERT_TRUE(rushed);
  EXPECT_EQ(o->cell(), (GridPoint{2, 7})) << "stopped before the doll, past her cell";
  // She loses one life of three, although the rush takes several ticks to pass through her cell.
  EXPECT_EQ(player()->life, 2);
  EXPECT_EQ(player()->cell(), (GridPoint{2, 4}));
}

TEST_F(OtuboneTest, AfterARushSixThinkingTicksPassBeforeTheNext) {
  Otubone* o = loadLane({3, 9});
  // Tick i leaves 6 - i. Tick 6 brings the counter to 0 but still does not wind up; tick 7 is the
  // first that may.
  o->chargeCooldown = 6;
  o->wanderCount = 100;  // keeps every other decision a wander
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    // A wander may turn or move the enemy, so it is put back at the head of the lane, facing down,
    // before each decision.
    o->placeAt(2, 1, 1);
    tickOnly(o);
    if (i <= 6) {
      EXPECT_STRNE(o->stateName(), "WindingUp");
      EXPECT_EQ(o->chargeCooldown, 6 - i);
    } else {
      EXPECT_STREQ(o->stateName(), "WindingUp");
    }
  }
}

TEST_F(OtuboneTest, AWindUpBlockedOnItsLastTickIsCalledOffWithoutCooldown) {
  Otubone* o = loadLane({3, 9}, {}, {{2, 2}});
  // The doll directly ahead does not prevent the wind-up; the cell is found taken on the eighth
  // tick, when the rush would claim it.
  tickOnly(o, 8);
  EXPECT_STREQ(o->stateName(), "Thinking");
  // With no cooldown set, the very next tick can start another wind-up, as the last check shows.
  EXPECT_EQ(o->chargeCooldown, 0);
  EXPECT_EQ(o->chip, 4);
  EXPECT_EQ(o->cell(), (GridPoint{2, 1}));
  tickOnly(o);
  EXPECT_STREQ(o->stateName(), "WindingUp");
}

TEST_F(OtuboneTest, WithThePlayerBlinkingItOnlyWanders) {
  Otubone* o = loadLane({2, 4});
  // She stands in the centre line three rows ahead, which would otherwise start a wind-up.
  player()->blinkTicks = 9;
  script({0, 2});  // wander: all three open, left preferred, turns
  tickOnly(o);
  EXPECT_STREQ(o->stateName(), "Turning");
  EXPECT_EQ(drawsLeft(), 0);
}

TEST_F(OtuboneTest, WanderSpellsLastTwoToFiveDecisions) {
  Otubone* o = loadLane({3, 12});
  // Out of every lane and line: odd starts a wander spell of 2 + 3 mod 4, then the wander.
  script({1, 3, 0, 9});
  tickOnly(o);
  // The second number gives the length: 2 + 3 mod 4 = 5, the longest spell; a multiple of 4 would
  // give the shortest, 2.
  EXPECT_EQ(o->wanderCount, 5);
  EXPECT_EQ(drawsLeft(), 0);
}

}  // namespace
