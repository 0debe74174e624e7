#pragma once
#include "game/world/Geometry.h"
#include "game/world/Items.h"

class TZelkImageManager;

// Every item of the stage, at most one per cell, indexed [cellX][cellY]; owns them all,
// the hidden tea-set items included.
class ZelkItemMap {
 public:
  ZelkItemMap() = default;
  ~ZelkItemMap();
  ZelkItemMap(const ZelkItemMap&) = delete;
  ZelkItemMap& operator=(const ZelkItemMap&) = delete;

  void clear();  // destroys everything; counter 0
  void removeAt(int cellX, int cellY);
  bool createItem(ObjectCode code, TZelkImageList* images, int cellX, int cellY);
  bool loadItems(const stage::StageData& stage, TZelkImageManager* imageManager);
  void hideTeaSet();
  void revealTyaki();
  void tyakiTaken(int number);
  void collectAt(OfficeLady* player);
  void addBonus(int points);
  // A fire ball in the owner's cell unless an item lies there.
  bool dropFireBall(int cellX, int cellY, FireBallOwner* owner);
  void tick(TBitmap* target);

  Item* itemAt(int cellX, int cellY) const {
    return insideGrid(cellX, cellY) ? cells[cellX][cellY] : nullptr;
  }
  bool isHidden(const Item* item) const;

  Item* cells[GridSize][GridSize] = {};
  Item* shortcake = nullptr;
  Item* tyaki[3] = {};
  Item* yunomi = nullptr;
  std::int32_t bonusCounter = 0;
};
