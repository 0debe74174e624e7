// Kept apart from the drawing so that code which draws plain values (the graphics tests) does
// not need the actors library.
#include "game/graphics/StatusBar.h"
#include "game/actors/OfficeLady.h"

void ZelkStatusBar::draw(TBitmap* target, const OfficeLady* player, std::int32_t elapsedMs) {
  drawValues(target, player ? player->life : 0, player ? player->score : 0, elapsedMs);
}
