#pragma once
#include <cstdint>

#include "platform/picture/ImageList.h"

class OfficeLady;

// The panel under the play field: lives, elapsed seconds and score.
class ZelkStatusBar {
 public:
  ZelkStatusBar();  // loads ".\bmp\heart.bmp" and ".\bmp\TimeFont.bmp"
  void draw(TBitmap* target, const OfficeLady* player, std::int32_t elapsedMs);
  // The same from plain values (what draw reads from the player).
  void drawValues(TBitmap* target, std::int32_t life, std::int32_t score, std::int32_t elapsedMs);

  TCustomImageList hearts{16, 16};
  TCustomImageList digits{24, 27};
};
