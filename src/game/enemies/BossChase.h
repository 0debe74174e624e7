#pragma once
#include "game/enemies/EnemyFamily.h"
#include "game/enemies/PlayerTarget.h"

// What Boss and LassBoss share: the same machine, told apart by a few constants of the class
// B (WanderOdds in ten, WanderBase decisions plus 0..3).

// Nine ticks to a cell: x alternates 4, 3; y runs 3, 2, 3.
inline StepTable bossWalkStep(int i) {
  static constexpr int Down[3] = {3, 2, 3};
  return StepTable(i % 2 == 0 ? 4 : 3, Down[i % 3]);
}

// The walking tick on which the picture moves on from each walking frame.
inline void fillBossFrameTable(std::int32_t (&table)[4]) {
  static constexpr std::int32_t Ticks[4] = {1, 4, 6, 9};
  for (int i = 0; i < 4; ++i) table[i] = Ticks[i];
}

// Phases of chasing and wandering: chaseCounter < 0 counts chase decisions up to 0,
// > 0 counts wander decisions down; at 0 a new phase is drawn. While the player cannot be
// aimed at the boss wanders and the phase stands still.
template <class B>
void bossThinking(B& boss, TBitmap* target) {
  boss.phase = 0;
  OfficeLady* player = targetPlayer();
  if (player == nullptr || !player->isTargetable()) {
    boss.pathFinder.wander(&boss, target);
    return;
  }
  if (boss.chaseCounter == 0) {
    if (randomBelow(10) < B::WanderOdds)
      boss.chaseCounter = B::WanderBase + randomBelow(4);
    else
      boss.chaseCounter = -(6 + randomBelow(4));
  }
  if (boss.chaseCounter > 0) {
    boss.chaseCounter -= 1;
    boss.pathFinder.wander(&boss, target);
    return;
  }
  boss.chaseCounter += 1;
  if (boss.pathFinder.approachInLine(&boss, player, 3, target)) return;
  boss.pathFinder.chase(&boss, player->cell(), target);
}
