#include "game/world/ActorMap.h"

#include "game/actors/Actor.h"

// An actor whose cell lies outside the grid is never entered, so nothing is written out of
// bounds.
Actor* ZelkActorMap::place(Actor* actor) {
  if (!actor || !insideGrid(actor->cellX, actor->cellY)) return nullptr;
  Actor* previous = cells[actor->cellX][actor->cellY];
  cells[actor->cellX][actor->cellY] = actor;
  return previous;
}

Actor* ZelkActorMap::remove(Actor* actor) {
  if (!actor || !insideGrid(actor->cellX, actor->cellY)) return nullptr;
  Actor*& cell = cells[actor->cellX][actor->cellY];
  if (cell != actor) return cell;
  cell = nullptr;
  return actor;
}

void ZelkActorMap::clear() {
  for (auto& column : cells)
    for (auto& cell : column) cell = nullptr;
}
