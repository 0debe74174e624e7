#include "game/enemies/Otubone.h"

#include <cstdlib>

#include "game/enemies/PlayerTarget.h"

namespace {
constexpr int LaneLength = 8;
constexpr int ApproachRange = 3;
constexpr int RushCooldown = 6;  // Thinking decisions before the next rush may start
constexpr int WindUpTicks = 8;
constexpr int RushChip = 16;
constexpr int WindUpChipBefore = 31;  // the wind-up shows 32 on its first tick
}  // namespace

Otubone::Otubone(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okOtubone};
  waitCounter = randomBelow(8);
  points = 4;
}

// Up to 8 cells along dir over passable tiles; the player counts in the cell reached or in
// either cell beside it. Side tiles and actors on the way do not matter.
bool Otubone::laneHoldsPlayer(Angle dir) const {
  const OfficeLady* p = targetPlayer();
  if (p == nullptr) return false;
  GridPoint player = p->cell();
  GridPoint c = cell();
  const auto& forward = DirectionSteps[dir];
  const auto& left = DirectionSteps[(dir + 3) % 4];
  const auto& right = DirectionSteps[(dir + 1) % 4];
  for (int i = 0; i < LaneLength; ++i) {
    c = {c.x + forward.dx, c.y + forward.dy};
    if (!theStageMap.isPassable(c.x, c.y)) return false;
    if (c == player || GridPoint{c.x + right.dx, c.y + right.dy} == player ||
        GridPoint{c.x + left.dx, c.y + left.dy} == player)
      return true;
  }
  return false;
}

bool Otubone::startWindUp(TBitmap* target) {
  chip = WindUpChipBefore;
  state = &Otubone::windingUp;
  windingUp(target);
  return true;
}

void Otubone::thinking(TBitmap* target) {
  phase = 0;
  OfficeLady* player = targetPlayer();
  if (player == nullptr || !player->isTargetable()) {
    pathFinder.wander(this, target);
    return;
  }
  GridPoint p = player->cell();
  if (chargeCooldown <= 0) {
    // The facing changes at once, without the Turning state.
    if (std::abs(p.x - cellX) <= 1) {
      Angle dir = p.y - cellY > 0 ? 1 : 3;
      if (laneHoldsPlayer(dir)) {
        facing = dir;
        startWindUp(target);
        return;
      }
    }
    if (std::abs(p.y - cellY) <= 1) {
      Angle dir = p.x - cellX > 0 ? 0 : 2;
      if (laneHoldsPlayer(dir)) {
        facing = dir;
        startWindUp(target);
        return;
      }
    }
  }
  if (chargeCooldown > 0) chargeCooldown -= 1;
  if (pathFinder.approachInLine(this, player, ApproachRange, target)) return;
  if (pathFinder.followRoute(this, target)) return;
  if (wanderCount > 0) {
    pathFinder.wander(this, target);
    wanderCount -= 1;
    return;
  }
  if (randomBelow(2) == 1) {
    wanderCount = 2 + randomBelow(4);
    pathFinder.wander(this, target);
    return;
  }
  pathFinder.findRoute(cell(), p);
  if (pathFinder.followRoute(this, target)) return;
  chip = facing * 4;
  drawStanding(target);
}

// Chips 32..35, two ticks each; on tick 8 the rush starts if the cell ahead is free, and is
// called off (without a cooldown) if not.
void Otubone::windingUp(TBitmap* target) {
  phase += 1;
  if (phase % 2 == 1) {
    chip += 1;
  } else if (phase >= WindUpTicks) {
    if (frontIsOpen()) {
      moveAheadInMap();
      chargeCooldown = RushCooldown;
      phase = 0;
      chip = facing * 4 + RushChip;
      state = &Otubone::rushing;
    } else {
      chip = facing * 4;
      state = &Otubone::thinking;
    }
  }
  drawStanding(target);
}

// A cell per 4 ticks. Each cell is claimed in the map as the picture starts into it; the rush
// ends before a blocked tile or an actor. The player is never in the map, so it runs on
// through her cell.
void Otubone::rushing(TBitmap* target) {
  chip = facing * 4 + RushChip + phase;
  phase += 1;
  pixelX += 2 * PixelSteps[facing].dx;
  pixelY += 2 * PixelSteps[facing].dy;
  if (phase >= 4) {
    phase = 0;
    if (frontIsOpen()) {
      moveAheadInMap();
    } else {
      chip = facing * 4;
      drawStanding(target);
      state = &Otubone::thinking;
      return;
    }
  }
  drawMoving(target);
}

const char* Otubone::ownStateName() const {
  if (state == &Otubone::thinking) return "Thinking";
  if (state == &Otubone::windingUp) return "WindingUp";
  if (state == &Otubone::rushing) return "Rushing";
  return "Unknown";
}
