#pragma once
#include "Image.h"

// Small drawing pieces shared by tiles, items and screens.
namespace art {

// A box seen from slightly above: the top surface (depth rows) over the front face (faceH rows),
// with a dark outline; the front's bottom edge ends at row y + depth + faceH - 1.
void drawBox(Image& img, int x, int y, int w, int depth, int faceH, Rgb top, Rgb face, Rgb line);

// A flame centred at (cx, cy), `size` about its radius; frame 0..3 flickers it.
void drawFlame(Image& img, int cx, int cy, int size, int frame);

// A four-pointed glint.
void drawSparkle(Image& img, int cx, int cy, int size, Rgb c);

// A puff of dust or steam.
void drawPuff(Image& img, int cx, int cy, int r, Rgb c, Rgb edge);

}  // namespace art
