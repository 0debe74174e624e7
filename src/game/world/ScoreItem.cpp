/*
 * A score item pays by its level and expires 300 ticks after it is made.
 */
#include <algorithm>

#include "game/world/Items.h"
#include "game/world/World.h"
#include "game/actors/OfficeLady.h"
#include "platform/sound/Sound.h"

ScoreItem::ScoreItem(TZelkImageList* images_, std::uint8_t level, int cellX_, int cellY_)
    : Item(images_, cellX_, cellY_), expiryTick(TickCount + 300) {
  // Level 3 is the last index of values; level 7 becomes 3, giving animBase 12.
  std::uint8_t clamped = std::min<std::uint8_t>(level, 3);
  code = {clamped, okScoreItem};
  animBase = clamped * 4;
}

bool ScoreItem::takenBy(OfficeLady* player) {
  player->score += values[code.variant];
  playEffect(".\\wav\\ItemGet.wav");
  return true;
}

bool ScoreItem::isExpired() { return TickCount >= expiryTick; }
