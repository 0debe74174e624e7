#pragma once
#include <cstdint>

#include "platform/picture/Color.h"
#include "platform/picture/Rect.h"

// Where a picture scaled by whole pixels sits in a target area: the largest scale at which it
// fits (never below 1, so a too-small area shows the middle of the picture), centred.
struct ScaledPlacement {
  int scale, x, y;
};
ScaledPlacement placeScaled(int pictureW, int pictureH, int areaW, int areaH);

// A 32-bit target of w x h pixels whose rows are `pitch` bytes apart (a window surface).
struct PixelTarget {
  std::uint32_t* pixels;
  int pitch, w, h;
};

// Draws the picture into the target at placeScaled's placement and makes the rest black. Each
// picture row is widened once; its copies below are plain row copies.
void drawWholePixelScaled(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target);

// Redraws only the target pixels that show a picture area (at placeScaled's placement) and
// returns them, clipped to the target; the rest of the target, bars included, is left as it is.
// For a picture of which only a few areas changed since the last whole draw.
TRect drawWholePixelScaledArea(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target,
                               const TRect& area);
