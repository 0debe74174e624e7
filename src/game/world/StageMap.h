#pragma once
#include "game/world/Geometry.h"
#include "game/world/RootObject.h"

class TZelkImageManager;

// The ground of the stage: one Floor or Obstacle per cell, owned; indexed [cellX][cellY].
class ZelkStageMap {
 public:
  ZelkStageMap() = default;
  ~ZelkStageMap() { clear(); }
  ZelkStageMap(const ZelkStageMap&) = delete;
  ZelkStageMap& operator=(const ZelkStageMap&) = delete;

  void clear();
  void removeTile(int cellX, int cellY);
  bool createTile(ObjectCode code, TZelkImageList* images, int cellX, int cellY);
  bool loadFloors(const stage::StageData& stage, TZelkImageManager* imageManager);
  void drawTiles(TBitmap* target);

  // The tile of a cell; null for an empty cell. A cell outside the grid is null too.
  RootObject* tileAt(int cellX, int cellY) const {
    return insideGrid(cellX, cellY) ? tiles[cellX][cellY] : nullptr;
  }
  // Passable only where a tile says so: empty cells and cells outside the grid are not.
  // Read from a table kept with the tiles: route searches ask it for every cell many times a tick.
  bool isPassable(int cellX, int cellY) const { return insideGrid(cellX, cellY) && passable_[cellX][cellY]; }
  bool isBlocker(int cellX, int cellY) const {
    RootObject* t = tileAt(cellX, cellY);
    return t && t->isBlocker();
  }
  void drawUpperHalfAt(int cellX, int cellY, TBitmap* target) const {
    if (RootObject* t = tileAt(cellX, cellY)) t->drawUpperHalf(target);
  }

 private:
  RootObject* tiles[GridSize][GridSize] = {};
  // tiles[x][y] && tiles[x][y]->isPassable(), set as each tile is made or removed; a tile's
  // answer never changes while it lives.
  bool passable_[GridSize][GridSize] = {};
};
