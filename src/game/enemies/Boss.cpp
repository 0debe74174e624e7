/*
 * Builds the boss and delegates its decisions to bossThinking.
 */
#include "game/enemies/Boss.h"

#include "game/enemies/BossChase.h"

StepTable Boss::walkTable[9];
std::int32_t Boss::frameTable[4];

Boss::Boss(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okBoss};
  waitCounter = randomBelow(8);
  points = 3;
  // One test guards both class-wide tables, since they are filled together on first construction.
  if (walkTable[0].isUnset()) {
    fillOnce(walkTable, bossWalkStep);
    fillBossFrameTable(frameTable);
  }
}

void Boss::thinking(TBitmap* target) { bossThinking(*this, target); }
