/*
 * Gathers the open directions around an actor, relative to its facing, into one bit mask.
 */
#include "game/enemies/Junction.h"

#include "game/world/World.h"

namespace {
bool isOpen(GridPoint p) { return theStageMap.isPassable(p.x, p.y) && theActorMap.at(p.x, p.y) == nullptr; }
}  // namespace

int Junction::openCount() const {
  int n = 0;
  // Adds the lowest bit, then shifts: bits 13 (back, ahead, right) gives 1 + 0 + 1 + 1 = 3.
  for (int b = bits; b != 0; b >>= 1) n += b & 1;
  return n;
}

Junction junctionAround(const Actor& actor) {
  Junction j;
  if (isOpen(actor.cellInDirection(reversed(actor.facing)))) j.bits |= Junction::Back;
  if (isOpen(actor.frontCell())) j.bits |= Junction::Ahead;
  if (isOpen(actor.cellInDirection(turnedLeft(actor.facing)))) j.bits |= Junction::Left;
  if (isOpen(actor.cellInDirection(turnedRight(actor.facing)))) j.bits |= Junction::Right;
  return j;
}
