#pragma once
#include "game/enemies/EnemyFamily.h"

// The lady chief: the boss's machine, wandering a little more often and more briefly.
class LassBoss : public EnemyFamily<LassBoss> {
 public:
  explicit LassBoss(TZelkImageList* imageList);
  const char* kindName() const override { return "LassBoss"; }

  void thinking(TBitmap* target);

  // Family hooks
  static constexpr int StunTicks = 72;
  static constexpr int WalkTicks = 9;
  static constexpr int WanderOdds = 4;  // in ten
  static constexpr int WanderBase = 6;
  StepTable::Step walkStep(int i) const { return walkTable[i][facing]; }
  void advanceWalkFrame() {
    if (phase == frameTable[chip % 4]) chip += 1;
  }
  void afterStun() { pathFinder.routeLength = 0; }
  const char* ownStateName() const { return state == &LassBoss::thinking ? "Thinking" : "Unknown"; }

  static StepTable walkTable[9];
  static std::int32_t frameTable[4];

  std::int32_t chaseCounter = 0;
};
