// The moving train: a dashing player or a pushed enemy carries the actors in its lane ahead
// of it, linked by ahead/behind, until the front meets a wall.
#include "game/actors/Actor.h"
#include "platform/sound/Sound.h"
#include "game/world/World.h"

int Actor::takeHit(Actor* flyer) {
  StepTable::Step d = DirectionSteps[flyer->facing];
  GridPoint beyond = flyer->cellInDirection(flyer->facing);
  if (theStageMap.isPassable(beyond.x, beyond.y)) {
    // Joins the train, travelling exactly one cell ahead of the flyer.
    playEffect(".\\wav\\crush.wav");
    leaveMap();
    cellX = beyond.x;
    cellY = beyond.y;
    pixelX = flyer->pixelX + CellWidth * d.dx;
    pixelY = flyer->pixelY + CellHeight * d.dy;
    facing = flyer->facing;
    phase = flyer->phase;
    detached = false;
    flyer->ahead = this;
    behind = flyer;
    hitFront(this);
    return 1;
  }
  // A wall behind this actor: the whole train stops against it and steps back a cell.
  playEffect(".\\wav\\crush2.wav");
  theItemMap.addBonus(chainPoints());
  theActorList.flyer = nullptr;
  leaveMap();
  cellX = flyer->cellX;
  cellY = flyer->cellY;
  snapPixels();
  facing = flyer->facing;
  phase = 0;
  chip = facing * 4;
  takeCell();
  flyer->stepBack();
  unlink();
  stun();
  return 1;
}

// The rear steps back first, so every member moves into a cell its follower has left.
void Actor::stepBack() {
  if (behind != nullptr) behind->stepBack();
  GridPoint back = cellInDirection(reversed(facing));
  cellX = back.x;
  cellY = back.y;
  snapPixels();
  chip = facing * 4;
  phase = 0;
  unlink();
}

int hitFront(Actor* flyer) {
  // All three cells are read before anything is moved.
  Actor* met[3] = {
      theActorMap.at(flyer->cellX, flyer->cellY),
      theActorMap.at(flyer->cellInDirection(turnedLeft(flyer->facing)).x,
                     flyer->cellInDirection(turnedLeft(flyer->facing)).y),
      theActorMap.at(flyer->cellInDirection(turnedRight(flyer->facing)).x,
                     flyer->cellInDirection(turnedRight(flyer->facing)).y),
  };
  int sum = 0;
  bool tookOne = false;
  for (Actor* a : met) {
    if (!overlaps(flyer, a)) continue;
    // Only one actor can take the place ahead of the flyer: a second one in the lane in the
    // same check would be linked over the first (which would then be lost out of the actor
    // map) or into a train that has just stopped, so it is hit from the side instead.
    if (isAligned(flyer, a) && !tookOne) {
      sum += a->takeHit(flyer);
      tookOne = true;
    } else {
      playEffect(".\\wav\\crush.wav");
      a->crush();
    }
  }
  return sum;
}

void checkTrain(Actor* rear) {
  GridPoint back = rear->cellInDirection(reversed(rear->facing));
  Actor* b = theActorMap.at(back.x, back.y);
  if (overlaps(rear, b)) {
    playEffect(".\\wav\\crush.wav");
    b->crush();
  }
  if (rear->ahead != nullptr) {
    checkTrain(rear->ahead);
  } else {
    hitFront(rear);
  }
}
