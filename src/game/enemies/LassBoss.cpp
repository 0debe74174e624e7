/*
 * Builds the lady boss, filling both class tables on the first construction only, and runs
 * bossThinking with this class's own wander constants.
 */
#include "game/enemies/LassBoss.h"

#include "game/enemies/BossChase.h"

StepTable LassBoss::walkTable[9];
std::int32_t LassBoss::frameTable[4];

LassBoss::LassBoss(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okLassBoss};
  waitCounter = randomBelow(8);
  points = 3;
  if (walkTable[0].isUnset()) {
    fillOnce(walkTable, bossWalkStep);
    fillBossFrameTable(frameTable);
  }
}

void LassBoss::thinking(TBitmap* target) { bossThinking(*this, target); }
