// Sixteen enemies, several route-searching every tick, run for a long stretch of play with the
// world's bookkeeping intact after every tick.
#include <set>
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "game/actors/Actor.h"

namespace {

class CrowdedStageTest : public EnemyStage {
 protected:
  // Every mapped actor stands in its own cell on a passable tile; no listed actor is in the
  // map twice; pictures stay within a cell of their cells and on the field.
  void expectWorldIntact(int tick) {
    std::set<const Actor*> mapped;
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) {
        const Actor* a = theActorMap.cells[x][y];
        if (!a) continue;
        ASSERT_TRUE(mapped.insert(a).second) << "tick " << tick << ": an actor in two cells";
        ASSERT_EQ(a->cell(), (GridPoint{x, y})) << "tick " << tick << ": " << a->kindName();
        ASSERT_TRUE(theStageMap.isPassable(x, y)) << "tick " << tick;
      }
    for (int i = 0; i < theActorList.count; ++i) {
      const Actor* a = theActorList.actors[i];
      if (a->detached) {
        ASSERT_EQ(theActorMap.at(a->cellX, a->cellY), a) << "tick " << tick << ": " << a->kindName() << " lost its cell";
      }
      ASSERT_LE(std::abs(a->pixelX - a->cellX * CellWidth), CellWidth) << "tick " << tick;
      ASSERT_LE(std::abs(a->pixelY - a->cellY * CellHeight), CellHeight) << "tick " << tick;
      ASSERT_GE(a->pixelX, 0);
      ASSERT_GE(a->pixelY, 0);
      ASSERT_STRNE(a->stateName(), "Unknown");
    }
  }
};

TEST_F(CrowdedStageTest, SixteenEnemiesPlayThousandsOfTicks) {
  load({
      "################",
      "#B.....#......L#",
      "#.##.#.#.#.##..#",
      "#.#W.#...#.W#..#",
      "#...G#.##.#....#",
      "###.##.M..#.##.#",
      "#O.......B.....#",
      "#.##.##.##.##..#",
      "#..W...P....L..#",
      "#.##.##.##.##..#",
      "#....G...O.....#",
      "#.#.####.####..#",
      "#.#.D........M.#",
      "#.#.#.##.##.#..#",
      "#W....B........#",
      "################",
  });
  ASSERT_EQ(theActorList.count, 16);
  GameRandom::seed(7);
  for (int t = 1; t <= 6000; ++t) {
    playTicks(1);
    expectWorldIntact(t);
    if (HasFatalFailure()) return;
    // Keep the hunters hunting: give her back her lives so she stays a target.
    if (player()->life < 3 && player()->blinkTicks == 0) player()->life = 3;
  }
}

}  // namespace
