#pragma once
#include "game/world/Geometry.h"

class Actor;

// Which actor stands in which cell, indexed [cellX][cellY]. Owns nothing. The player is
// never in it.
class ZelkActorMap {
 public:
  Actor* place(Actor* actor);   // returns the previous occupant
  Actor* remove(Actor* actor);  // empties the cell only if it holds this actor
  void clear();
  Actor* at(int cellX, int cellY) const {
    return insideGrid(cellX, cellY) ? cells[cellX][cellY] : nullptr;
  }

  Actor* cells[GridSize][GridSize] = {};
};
