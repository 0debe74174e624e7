#include <cstdlib>

#include "game/actors/Actor.h"

// Hit boxes overlap strictly (touching edges do not count); a stunned actor never counts.
bool overlaps(const Actor* a, const Actor* b) {
  if (b == nullptr || b == a) return false;
  int dx = a->pixelX - b->pixelX;
  int dy = a->pixelY - b->pixelY;
  bool boxes = dx + a->hitBox.left < b->hitBox.right && dx + a->hitBox.right > b->hitBox.left &&
               dy + a->hitBox.top < b->hitBox.bottom && dy + a->hitBox.bottom > b->hitBox.top;
  return boxes && !b->isStunned();
}

// Close enough to a's lane to be pushed straight ahead rather than hit from the side.
bool isAligned(const Actor* a, const Actor* b) {
  if (a->facing == 1 || a->facing == 3) return std::abs(a->pixelX - b->pixelX) <= CellWidth / 2 + 1;
  return std::abs(a->pixelY - b->pixelY) <= CellHeight / 2 + 1;
}
