#include "game/world/StageMap.h"

#include "game/graphics/ImageManager.h"
#include "stagefile/StageData.h"

void ZelkStageMap::clear() {
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) removeTile(x, y);
}

void ZelkStageMap::removeTile(int cellX, int cellY) {
  if (!insideGrid(cellX, cellY)) return;
  delete tiles[cellX][cellY];
  tiles[cellX][cellY] = nullptr;
  passable_[cellX][cellY] = false;
}

bool ZelkStageMap::createTile(ObjectCode code, TZelkImageList* images, int cellX, int cellY) {
  if (!insideGrid(cellX, cellY) || tiles[cellX][cellY]) return false;
  switch (code.kind) {
    case okNone:
      return true;  // an empty cell: not passable, draws nothing
    case okFloor:
      tiles[cellX][cellY] = new Floor(code.variant, images, cellX, cellY);
      break;
    case okObstacle:
      tiles[cellX][cellY] = new Obstacle(code.variant, images, cellX, cellY);
      break;
    default:
      return false;
  }
  passable_[cellX][cellY] = tiles[cellX][cellY]->isPassable();
  return true;
}

// 256 cells in file order, row by row; each cell's old tile goes first.
bool ZelkStageMap::loadFloors(const stage::StageData& stage, TZelkImageManager* imageManager) {
  for (int y = 0; y < GridSize; ++y)
    for (int x = 0; x < GridSize; ++x) {
      removeTile(x, y);
      const ObjectCode code{stage.floorAt(x, y).variant, stage.floorAt(x, y).kind};
      TZelkImageList* images = imageManager ? imageManager->listForKind(code.kind) : nullptr;
      if (!createTile(code, images, x, y)) return false;
    }
  return true;
}

// Top row first, so each tile's upper half covers the lower half of the tile above it.
void ZelkStageMap::drawTiles(TBitmap* target) {
  for (int y = 0; y < GridSize; ++y)
    for (int x = 0; x < GridSize; ++x)
      if (tiles[x][y]) tiles[x][y]->draw(target);
}
