#include "game/world/ItemMap.h"

// The Tyaki and the Yunomi exist from the stage start but lie in no cell until their turn.
void ZelkItemMap::hideTeaSet() {
  for (Item* t : tyaki)
    if (t && cells[t->cellX][t->cellY] == t) cells[t->cellX][t->cellY] = nullptr;
  if (yunomi && cells[yunomi->cellX][yunomi->cellY] == yunomi) cells[yunomi->cellX][yunomi->cellY] = nullptr;
}

namespace {
// Puts a hidden item back into its cell; whatever lies there now is destroyed.
void reveal(ZelkItemMap& map, Item* item) {
  if (!map.isHidden(item)) return;  // already lying there: nothing to replace
  map.removeAt(item->cellX, item->cellY);
  map.cells[item->cellX][item->cellY] = item;
}
}  // namespace

void ZelkItemMap::revealTyaki() {
  shortcake = nullptr;
  for (Item* t : tyaki)
    if (t) reveal(*this, t);
}

// A stage without a Yunomi simply has nothing to reveal after the last Tyaki.
void ZelkItemMap::tyakiTaken(int number) {
  if (number < 0 || number >= 3) return;
  tyaki[number] = nullptr;
  if (tyaki[0] || tyaki[1] || tyaki[2]) return;
  if (yunomi) reveal(*this, yunomi);
}
