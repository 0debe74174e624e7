#include "game/world/ItemMap.h"

#include "stagefile/StageData.h"
#include "game/actors/OfficeLady.h"
#include "game/graphics/ImageManager.h"

namespace {
// The special fields only name items the map owns; one that goes must be forgotten there.
void forgetSpecial(ZelkItemMap& map, const Item* item) {
  if (map.shortcake == item)
    map.shortcake = nullptr;
  else if (map.yunomi == item)
    map.yunomi = nullptr;
  else if (map.tyaki[0] == item)
    map.tyaki[0] = nullptr;
  else if (map.tyaki[1] == item)
    map.tyaki[1] = nullptr;
  else if (map.tyaki[2] == item)
    map.tyaki[2] = nullptr;
}

// Destroys the tea-set items that are not lying in their cells, and forgets them all.
void destroyHidden(ZelkItemMap& map) {
  for (Item*& t : map.tyaki) {
    if (map.isHidden(t)) delete t;
    t = nullptr;
  }
  if (map.isHidden(map.yunomi)) delete map.yunomi;
  map.yunomi = nullptr;
  map.shortcake = nullptr;
}
}  // namespace

ZelkItemMap::~ZelkItemMap() { clear(); }

void ZelkItemMap::clear() {
  destroyHidden(*this);
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) removeAt(x, y);
  bonusCounter = 0;
}

bool ZelkItemMap::isHidden(const Item* item) const { return item && itemAt(item->cellX, item->cellY) != item; }

void ZelkItemMap::removeAt(int cellX, int cellY) {
  Item* item = itemAt(cellX, cellY);
  if (!item) return;
  forgetSpecial(*this, item);
  delete item;
  cells[cellX][cellY] = nullptr;
}

bool ZelkItemMap::createItem(ObjectCode code, TZelkImageList* images, int cellX, int cellY) {
  if (!insideGrid(cellX, cellY) || cells[cellX][cellY]) return false;
  Item*& cell = cells[cellX][cellY];
  switch (code.kind) {
    case okNone:
      return true;
    case okShortcake:
      if (!shortcake) cell = shortcake = new Shortcake(images, code.variant, cellX, cellY);
      break;
    case okTyaki:
      // Only numbers 0..2 have a place in the tea set; anything else is a broken file.
      if (code.variant < 3 && !tyaki[code.variant])
        cell = tyaki[code.variant] = new Tyaki(images, code.variant, cellX, cellY);
      break;
    case okYunomi:
      if (!yunomi) cell = yunomi = new Yunomi(images, cellX, cellY);
      break;
    case okPaper:
      cell = new Paper(images, code.variant, cellX, cellY);
      break;
    case okScoreItem:
      cell = new ScoreItem(images, code.variant, cellX, cellY);
      break;
    default:
      return false;
  }
  return cell != nullptr;
}

bool ZelkItemMap::loadItems(const stage::StageData& stage, TZelkImageManager* imageManager) {
  bonusCounter = 0;
  destroyHidden(*this);
  for (int y = 0; y < GridSize; ++y)
    for (int x = 0; x < GridSize; ++x) {
      removeAt(x, y);
      const ObjectCode code{stage.itemAt(x, y).variant, stage.itemAt(x, y).kind};
      TZelkImageList* images = imageManager ? imageManager->listForKind(code.kind) : nullptr;
      if (!createItem(code, images, x, y)) return false;
    }
  return true;
}

// The item may change the map while it is taken (the tea set reveals its next part), so the
// cell is emptied only if it still holds the item that was offered.
void ZelkItemMap::collectAt(OfficeLady* player) {
  if (!player) return;
  int x = player->cellX, y = player->cellY;
  Item* item = itemAt(x, y);
  if (!item || !item->takenBy(player)) return;
  if (cells[x][y] == item) cells[x][y] = nullptr;
  forgetSpecial(*this, item);
  delete item;
}

void ZelkItemMap::tick(TBitmap* target) {
  for (int y = 0; y < GridSize; ++y)
    for (int x = 0; x < GridSize; ++x) {
      Item* item = cells[x][y];
      if (!item) continue;
      if (item->isExpired()) {
        removeAt(x, y);
      } else {
        item->draw(target);
      }
    }
}
