/*
 * Supplies the constants, hooks and tables that bossThinking and the walking and stun states of
 * EnemyFamily read.
 */
#pragma once
#include "game/enemies/EnemyFamily.h"

// The chief: alternates chasing the player with wandering; a cell in 9 ticks.
class Boss : public EnemyFamily<Boss> {
 public:
  explicit Boss(TZelkImageList* imageList);
  const char* kindName() const override { return "Boss"; }

  void thinking(TBitmap* target);

  // Family hooks
  static constexpr int StunTicks = 80;
  static constexpr int WalkTicks = 9;
  static constexpr int WanderOdds = 3;  // in ten
  static constexpr int WanderBase = 8;
  StepTable::Step walkStep(int i) const { return walkTable[i][facing]; }
  // From chip 4, frameTable (1, 4, 6, 9) moves the picture on in phases 1, 4 and 6; phase 9 ends
  // the walk through finishWalk instead.
  void advanceWalkFrame() {
    if (phase == frameTable[chip % 4]) chip += 1;
  }
  void afterStun() { pathFinder.routeLength = 0; }
  const char* ownStateName() const { return state == &Boss::thinking ? "Thinking" : "Unknown"; }

  static StepTable walkTable[9];
  static std::int32_t frameTable[4];

  std::int32_t chaseCounter = 0;
};
