#pragma once
#include <cstdint>

#include "Color.h"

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

// Target rows [first, last): rows of the target a range of picture rows covers.
struct TargetRows {
  int first, last;
};

// Redraws only the target rows that show picture rows [fromRow, toRow) (at placeScaled's
// placement, side bars included) and says which target rows those are; the rest of the target is
// left as it is. For a picture of which only a few rows changed since the last whole draw.
TargetRows drawWholePixelScaledRows(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target,
                                    int fromRow, int toRow);
