/*
 * Roams by junction rules near home and walks back from 8 or more steps away. Each decision
 * follows the current route home, starts a new one or goes to decideAtJunction, which begins a
 * step, a turn or a look around; those states lead back to thinking when they finish.
 */
#include "game/enemies/OfficeWorker.h"

#include <cstdlib>

#include "game/enemies/HomeRoute.h"
#include "game/enemies/Junction.h"
#include "game/enemies/OfficePace.h"

StepTable OfficeWorker::walkTable[11];

namespace {
// Home is this far (in steps along the grid) before the worker heads back.
constexpr int HomeRange = 8;
}  // namespace

OfficeWorker::OfficeWorker(TZelkImageList* imageList) : EnemyFamily(imageList) {
  code = {0, okOfficeWorker};
  waitCounter = randomBelow(8);
  points = 2;
  fillOnce(walkTable, officePaceStep);
}

void OfficeWorker::thinking(TBitmap* target) {
  // Turning hands over with phase at 4, while the next state counts from 0.
  phase = 0;
  // Two times in ten a route home is abandoned, even halfway along.
  if (randomBelow(10) < 2) {
    returningHome = false;
    decideAtJunction(target);
    return;
  }
  if (walkRouteHome(*this, target)) return;
  if (stepsFromHome(*this) < HomeRange) {
    decideAtJunction(target);
    return;
  }
  startRouteHome(*this, target);
}

void OfficeWorker::decideAtJunction(TBitmap* target) {
  Junction j = junctionAround(*this);
  // The way back counts here, so 3 open means at least two other choices. A nonzero lookCooldown
  // prevents another look.
  if (j.openCount() >= 3 && lookCooldown == 0 && randomBelow(8) < 7) {
    lookCooldown = 3 + randomBelow(3);
    state = &OfficeWorker::lookingAround;
    lookingAround(target);
    pathFinder.routeLength = 0;
    return;
  }
  // The way back is never taken at once: a dead end costs two quarter turns.
  bool preferRight = false;
  switch (j.sides()) {
    case Junction::Right:
      turnRight(target);
      return;
    case Junction::Left:
      turnLeft(target);
      return;
    case Junction::Ahead:
      stepForward(target);
      return;
    case 0:
    case Junction::Left | Junction::Right:
      if (randomBelow(2) == 0)
        turnLeft(target);
      else
        turnRight(target);
      return;
    case Junction::Ahead | Junction::Right:
      preferRight = true;
      break;
    case Junction::Ahead | Junction::Left:
      preferRight = false;
      break;
    default:  // all three
      preferRight = randomBelow(2) != 0;
      break;
  }
  // Ahead is open in every case that gets here. Draws 3 to 9 step forward, seven in ten; with all
  // three open, each side gets half the rest, 15 in 100.
  if (randomBelow(10) >= 3)
    stepForward(target);
  else if (preferRight)
    turnRight(target);
  else
    turnLeft(target);
}

// Stands 29 ticks, looking ahead, to its right, ahead, to its left and ahead again.
void OfficeWorker::lookingAround(TBitmap* target) {
  int old = phase;
  phase += 1;
  // Cases test the phase before the increment, so 0 is the first tick and 28 the last. Only chip
  // turns; facing stays, and the picture holds between cases.
  switch (old) {
    case 0:
    case 12:
    case 24:
      chip = facing * 4;
      break;
    case 6:
      chip = ((facing + 1) % 4) * 4;
      break;
    case 18:
      chip = ((facing + 3) % 4) * 4;
      break;
    case 28:
      phase = 0;
      state = &OfficeWorker::thinking;
      break;
    default:
      break;
  }
  drawStanding(target);
}

const char* OfficeWorker::ownStateName() const {
  if (state == &OfficeWorker::thinking) return "Thinking";
  if (state == &OfficeWorker::lookingAround) return "LookingAround";
  return "Unknown";
}
