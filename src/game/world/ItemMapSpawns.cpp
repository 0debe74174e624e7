#include "game/world/ItemMap.h"
#include "game/world/Random.h"
#include "game/world/StageMap.h"
#include "game/world/World.h"
#include "game/graphics/ImageManager.h"
#include "platform/sound/Sound.h"

namespace {
constexpr int PointsPerScoreItem = 14;
constexpr int LastSpawnTick = 2400;  // two minutes into the stage

bool freeForScoreItem(const ZelkItemMap& map, int x, int y) {
  return theStageMap.isPassable(x, y) && !map.itemAt(x, y);
}

// The random search below only ends if some cell in columns and rows 1..14 can take the item.
bool anyFreeCell(const ZelkItemMap& map) {
  for (int x = 1; x <= 14; ++x)
    for (int y = 1; y <= 14; ++y)
      if (freeForScoreItem(map, x, y)) return true;
  return false;
}

TZelkImageList* listFor(std::uint8_t kind) { return theImageManager ? theImageManager->listForKind(kind) : nullptr; }

// Worth more the sooner it is earned.
std::uint8_t levelForTick(std::int32_t tick) {
  if (tick < 600) return 3;
  if (tick < 1200) return 2;
  if (tick < 1800) return 1;
  return 0;
}
}  // namespace

// Every 14 points of crushed trains put one score item on a free floor cell; at most one per
// call, and none after two minutes.
void ZelkItemMap::addBonus(int points) {
  bonusCounter += points;
  if (bonusCounter < PointsPerScoreItem) return;
  if (TickCount >= LastSpawnTick) return;
  // With no free cell the points wait in the counter instead of searching forever.
  if (!anyFreeCell(*this)) return;
  bonusCounter -= PointsPerScoreItem;
  int x, y;
  do {
    x = GameRandom::next() % 14 + 1;
    y = GameRandom::next() % 14 + 1;
  } while (!freeForScoreItem(*this, x, y));
  createItem(ObjectCode{levelForTick(TickCount), okScoreItem}, listFor(okScoreItem), x, y);
  playEffect(".\\wav\\ItemSet.wav");
}

bool ZelkItemMap::dropFireBall(int cellX, int cellY, FireBallOwner* owner) {
  if (!insideGrid(cellX, cellY) || cells[cellX][cellY]) return false;
  cells[cellX][cellY] = new FireBall(listFor(okFireBall), cellX, cellY, owner);
  return true;
}
