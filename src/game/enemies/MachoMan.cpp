#include "game/enemies/MachoMan.h"

#include <cstdlib>

#include "game/enemies/PlayerTarget.h"

StepTable MachoMan::walkTable[13];

namespace {
// Thirteen ticks to a cell: x alternates 2, 3; y is 2 but 1 on every fifth tick.
StepTable machoWalkStep(int i) { return StepTable(i % 2 == 0 ? 2 : 3, i % 5 == 4 ? 1 : 2); }

constexpr int SightRange = 8;
constexpr int ApproachRange = 4;
constexpr int FirstBraceChip = 16;  // shown after the first tick's advance from 15
constexpr int GuardUpChip = 22;
constexpr int FirstGuardChip = 23;
constexpr int GuardChipEnd = 29;
constexpr int GuardHeldTicks = 48;
constexpr int GuardRecheckPhase = 24;  // the guard is looked at again 24 ticks later

bool playerDashes() {
  const OfficeLady* p = targetPlayer();
  return p != nullptr && p->isDashing();
}
}  // namespace

MachoMan::MachoMan(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okMachoMan};
  waitCounter = randomBelow(8);
  points = 4;
  fillOnce(walkTable, machoWalkStep);
}

void MachoMan::thinking(TBitmap* target) {
  phase = 0;
  int d = pathFinder.lineDistance(this, targetPlayer(), SightRange);
  if (d == -1) {
    pathFinder.wander(this, target);
    return;
  }
  if (d <= 1 || playerDashes() || randomBelow(20) < 5) {
    chip = FirstBraceChip - 1;
    state = &MachoMan::bracing;
    bracing(target);
    return;
  }
  if (pathFinder.approachInLine(this, targetPlayer(), ApproachRange, target)) return;
  pathFinder.wander(this, target);
}

// Raising the guard: a new picture every 4 ticks, up on tick 25.
void MachoMan::bracing(TBitmap* target) {
  phase += 1;
  if (phase % 4 == 1) chip += 1;
  if (chip >= GuardUpChip) {
    state = &MachoMan::guarding;
    phase = 0;
  }
  drawStanding(target);
}

// Held at least 48 ticks, then looked at every 24: always kept while she dashes, two times
// in three while she is within 4 cells, dropped otherwise.
void MachoMan::guarding(TBitmap* target) {
  phase += 1;
  if (phase % 4 == 1) {
    chip += 1;
    if (chip == GuardChipEnd) chip = FirstGuardChip;
  }
  if (phase >= GuardHeldTicks) {
    const OfficeLady* p = targetPlayer();
    if (playerDashes()) {
      phase = GuardRecheckPhase;
    } else {
      int d = p ? std::abs(cellX - p->cellX) + std::abs(cellY - p->cellY) : ApproachRange + 1;
      if (d <= ApproachRange && randomBelow(3) < 2) {
        phase = GuardRecheckPhase;
      } else {
        chip = facing * 4;
        state = &MachoMan::thinking;
        phase = 0;
      }
    }
  }
  drawStanding(target);
}

// Guarding, he stops the train dead: it bounces back a cell and only his own points count.
int MachoMan::takeHit(Actor* flyer) {
  if (!isGuarding()) return EnemyFamily::takeHit(flyer);
  playEffect(".\\wav\\crush2.wav");
  theItemMap.addBonus(chainPoints());
  theActorList.flyer = nullptr;
  flyer->stepBack();
  return 1;
}

// The end-of-dash shove moves him only into a free tile while his guard is down; otherwise
// he is stunned in the pusher's cell, facing her, without a sound.
bool MachoMan::shove(Actor* pusher, Angle dir) {
  GridPoint t = pusher->cellInDirection(dir);
  if (theStageMap.isPassable(t.x, t.y) && !isGuarding()) return Actor::shove(pusher, dir);
  placeAt(pusher->cellX, pusher->cellY, reversed(dir));
  stun();
  return false;
}

const char* MachoMan::ownStateName() const {
  if (state == &MachoMan::thinking) return "Thinking";
  if (state == &MachoMan::bracing) return "Bracing";
  if (state == &MachoMan::guarding) return "Guarding";
  return "Unknown";
}
