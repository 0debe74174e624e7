#include "game/world/Items.h"
#include "game/world/World.h"
#include "game/actors/OfficeLady.h"
#include "platform/sound/Sound.h"

// The tea set is taken in order: the Shortcake reveals the three Tyaki, the third Tyaki the
// Yunomi, and the Yunomi clears the stage.

Shortcake::Shortcake(TZelkImageList* images_, std::uint8_t variant, int cellX_, int cellY_)
    : Item(images_, cellX_, cellY_) {
  code = {variant, okShortcake};
  animBase = variant * 4;
}

bool Shortcake::takenBy(OfficeLady* player) {
  playEffect(".\\wav\\ItemGet2.wav");
  player->score += 100;
  theItemMap.revealTyaki();
  return true;
}

Tyaki::Tyaki(TZelkImageList* images_, std::uint8_t number, int cellX_, int cellY_) : Item(images_, cellX_, cellY_) {
  code = {number, okTyaki};
  animBase = number * 4;
}

bool Tyaki::takenBy(OfficeLady* player) {
  playEffect(".\\wav\\ItemGet2.wav");
  player->score += 150;
  theItemMap.tyakiTaken(code.variant);
  return true;
}

Yunomi::Yunomi(TZelkImageList* images_, int cellX_, int cellY_) : Item(images_, cellX_, cellY_) {
  code = {0, okYunomi};
}

bool Yunomi::takenBy(OfficeLady* player) {
  player->score += 200;
  theActorList.outcome = 1;
  return true;
}
