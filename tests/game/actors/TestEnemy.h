#pragma once
#include "game/enemies/DummyDoll.h"

// The enemy of the actor tests: the game's own DummyDoll (an enemy that never moves by itself,
// with every enemy's shared states: the train it rides when pushed, its stun, stepping back,
// being crushed), so the tests run the real train logic. It is worth 2 points, so a test can
// tell the front's points from the others', and it counts the ticks that ran its state.
class TestEnemy : public DummyDoll {
 public:
  explicit TestEnemy(TZelkImageList* imageList);
  void tick(TBitmap* target) override;
  const char* kindName() const override { return "TestEnemy"; }

  int ticksRun = 0;  // how often tick really ran its state
};

// Installed with ZelkActorList::setEnemyFactory: a TestEnemy for every enemy kind.
Actor* makeTestEnemy(std::uint8_t kind, TZelkImageList* images);
