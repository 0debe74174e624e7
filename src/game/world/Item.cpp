#include "game/world/Items.h"
#include "game/world/World.h"
#include "game/graphics/ImageManager.h"

Item::Item(TZelkImageList* images_, int cellX_, int cellY_) : RootObject(images_, cellX_, cellY_) {}

// Four frames of 4 ticks each; every item on the floor animates in step.
int Item::currentFrame() const { return animBase + (TickCount / 4) % 4; }

void Item::draw(TBitmap* target) {
  drawChip(images, target, pixelX, pixelY, currentFrame());
  // An obstacle in the row below stands in front of the item's lower half.
  if (cellY + 1 < GridSize) theStageMap.drawUpperHalfAt(cellX, cellY + 1, target);
}

void Item::drawUpperHalf(TBitmap* target) { drawChipUpperHalf(images, target, pixelX, pixelY, currentFrame()); }
