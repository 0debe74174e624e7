#include "game/world/RootObject.h"

#include "game/world/Geometry.h"
#include "game/graphics/ImageManager.h"
#include "stagefile/StageData.h"

RootObject::RootObject(TZelkImageList* images_, int cellX_, int cellY_)
    : cellX(cellX_), cellY(cellY_), pixelX(cellX_ * CellWidth), pixelY(cellY_ * CellHeight), images(images_) {}

void RootObject::draw(TBitmap* target) { drawChip(images, target, pixelX, pixelY, code.variant); }

void RootObject::drawUpperHalf(TBitmap* target) { drawChipUpperHalf(images, target, pixelX, pixelY, code.variant); }

// A position outside the grid would index the maps out of bounds: it is a read error.
bool RootObject::loadFrom(const stage::ActorRecord& record) {
  if (!insideGrid(record.x, record.y)) return false;
  cellX = record.x;
  cellY = record.y;
  snapPixels();
  return true;
}

void RootObject::snapPixels() {
  pixelX = cellX * CellWidth;
  pixelY = cellY * CellHeight;
}
