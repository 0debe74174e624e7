#include "game/world/Items.h"
#include "game/actors/OfficeLady.h"
#include "platform/sound/Sound.h"

Paper::Paper(TZelkImageList* images_, std::uint8_t number, int cellX_, int cellY_) : Item(images_, cellX_, cellY_) {
  code = {number, okPaper};
}

// Papers go only in the order of their numbers; one out of turn stays where it lies.
bool Paper::takenBy(OfficeLady* player) {
  if (!player->takePaper(this, value)) return false;
  playEffect(".\\wav\\ItemGet.wav");
  return true;
}
