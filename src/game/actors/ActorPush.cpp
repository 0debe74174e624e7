// Shoves and knock-backs: an actor moved one cell by the slowing player or by a crush.
#include "game/actors/Actor.h"
#include "platform/sound/Sound.h"
#include "game/world/World.h"

bool Actor::shove(Actor* pusher, Angle dir) {
  GridPoint target = pusher->cellInDirection(dir);
  if (!theStageMap.isPassable(target.x, target.y)) {
    // Against a wall: it ends up in the pusher's cell, facing the pusher.
    playEffect(".\\wav\\crush2.wav");
    placeAt(pusher->cellX, pusher->cellY, reversed(dir));
    stun();
    return false;
  }
  bool moved = true;
  playEffect(".\\wav\\crush2.wav");
  leaveMap();
  cellX = target.x;
  cellY = target.y;
  snapPixels();
  facing = reversed(dir);
  phase = 0;
  Actor* next = theActorMap.at(target.x, target.y);
  stun();
  if (next != nullptr && !next->shove(this, dir)) {
    // The one ahead did not give way: back into the pusher's cell.
    GridPoint back = cellInDirection(reversed(dir));
    cellX = back.x;
    cellY = back.y;
    snapPixels();
    moved = false;
  }
  takeCell();
  return moved;
}

void Actor::holdGround() {
  snapPixels();
  chip = facing * 4;
  phase = 0;
}

GridPoint Actor::knockBack() {
  GridPoint back = cellInDirection(reversed(facing));
  if (knockingBack_ || !theStageMap.isPassable(back.x, back.y)) {
    holdGround();
    return cell();
  }
  knockingBack_ = true;
  GridPoint result = back;
  if (Actor* other = theActorMap.at(back.x, back.y)) result = other->knockBack();
  knockingBack_ = false;
  if (Actor* still = theActorMap.at(back.x, back.y); still != nullptr && still != this) {
    // The actor behind could not make room: stay put rather than share its cell.
    holdGround();
    return cell();
  }
  leaveMap();
  placeAt(back.x, back.y, facing);
  return result;
}
