#include "game/world/RootObject.h"

#include "game/world/Geometry.h"
#include "game/world/StageStream.h"
#include "game/graphics/ImageManager.h"

RootObject::RootObject(TZelkImageList* images_, int cellX_, int cellY_)
    : cellX(cellX_), cellY(cellY_), pixelX(cellX_ * CellWidth), pixelY(cellY_ * CellHeight), images(images_) {}

void RootObject::draw(TBitmap* target) { drawChip(images, target, pixelX, pixelY, code.variant); }

void RootObject::drawUpperHalf(TBitmap* target) { drawChipUpperHalf(images, target, pixelX, pixelY, code.variant); }

// A position outside the grid would index the maps out of bounds: it is a read error.
bool RootObject::loadFrom(StageStream& stream) {
  std::int8_t position[2];
  if (!stream.read(position, 2)) return false;
  if (!insideGrid(position[0], position[1])) return false;
  cellX = position[0];
  cellY = position[1];
  snapPixels();
  return true;
}

bool RootObject::saveTo(StageStream& stream) const {
  std::uint8_t record[4] = {code.variant, code.kind, static_cast<std::uint8_t>(cellX),
                            static_cast<std::uint8_t>(cellY)};
  stream.write(record, 2);
  stream.write(record + 2, 2);
  return true;
}

void RootObject::snapPixels() {
  pixelX = cellX * CellWidth;
  pixelY = cellY * CellHeight;
}
