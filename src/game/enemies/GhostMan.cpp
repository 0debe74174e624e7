/*
 * Decides whether to lay the fire ball, follow the route home, wander or search for a new route. A
 * throw keeps its own state until its last tick, then returns to thinking. Both share hasFireBall,
 * which permits the throw and, through chipOffset, selects the walking pictures.
 */
#include "game/enemies/GhostMan.h"

#include "game/enemies/HomeRoute.h"
#include "game/enemies/OfficePace.h"

StepTable GhostMan::walkTable[11];

namespace {
constexpr int HomeRange = 10;
constexpr int FirstThrowChip = 32;
constexpr int LastThrowChip = 39;
}  // namespace

GhostMan::GhostMan(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okGhostMan};
  waitCounter = randomBelow(8);
  points = 2;
  fillOnce(walkTable, officePaceStep);
}

bool GhostMan::standsAtCrossing() const {
  int corners = 0;
  for (int dx = -1; dx <= 1; dx += 2)
    for (int dy = -1; dy <= 1; dy += 2)
      if (!theStageMap.isPassable(cellX + dx, cellY + dy)) ++corners;
  int sides = 0;
  for (int k = 0; k < 4; ++k)
    if (theStageMap.isPassable(cellX + DirectionSteps[k].dx, cellY + DirectionSteps[k].dy)) ++sides;
  // A T-junction with walls on all four diagonals passes with corners 4 and sides 3; a straight
  // corridor fails with sides 2.
  return corners >= 2 && sides >= 3;
}

void GhostMan::thinking(TBitmap* target) {
  phase = 0;
  if (hasFireBall == 1 && theItemMap.itemAt(cellX, cellY) == nullptr && standsAtCrossing() &&
      randomBelow(10) < 5) {
    chip = FirstThrowChip;
    state = &GhostMan::throwing;
    throwing(target);
    returningHome = false;
    return;
  }
  if (walkRouteHome(*this, target)) return;
  // From 10 steps away, two draws in ten still wander; the other eight search for the route.
  if (stepsFromHome(*this) < HomeRange || randomBelow(10) < 2) {
    pathFinder.wander(this, target);
    return;
  }
  startRouteHome(*this, target);
}

// Stands still for 28 ticks; on the last the ball is laid in its own cell. If an item has
// appeared there meanwhile, the ghost keeps its ball.
void GhostMan::throwing(TBitmap* target) {
  phase += 1;
  // Seven advances from chip 32 to 39, one every 4 ticks, make up the 28.
  if (phase % 4 == 0) {
    chip += 1;
    if (chip >= LastThrowChip) {
      state = &GhostMan::thinking;
      if (theItemMap.dropFireBall(cellX, cellY, this)) hasFireBall = 0;
    }
  }
  drawStanding(target);
}

const char* GhostMan::ownStateName() const {
  if (state == &GhostMan::thinking) return "Thinking";
  if (state == &GhostMan::throwing) return "Throwing";
  return "Unknown";
}
