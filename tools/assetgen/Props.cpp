#include "Props.h"

namespace art {

void drawBox(Image& img, int x, int y, int w, int depth, int faceH, Rgb top, Rgb face, Rgb line) {
  img.rect(x, y, w, depth, top);
  img.rect(x, y + depth, w, faceH, face);
  img.frame(x, y, w, depth + faceH, line);
  img.rect(x + 1, y + depth, w - 2, 1, shade(face, 80));
  img.rect(x + 1, y + 1, w - 2, 1, shade(top, 115));
}

namespace {
// A flame or a puff is drawn whole: where it would touch the edge of its chip it is moved in,
// so that no frame shows it cut flat.
int keepInside(int at, int low, int high) { return at < low ? low : at > high ? high : at; }
}  // namespace

void drawFlame(Image& img, int cx, int cy, int size, int frame) {
  static const int sway[4] = {0, 1, 0, -1};
  static const int tall[4] = {0, 1, 2, 1};
  int s = sway[frame & 3], t = tall[frame & 3];
  // The tallest flicker reaches 2·size + 3 above cy (tip and spark), the body size + 2 below.
  cx = keepInside(cx, size + 2, img.width() - size - 3);
  cy = keepInside(cy, 2 * size + 4, img.height() - size - 4);
  img.ellipse(2 * cx + 1, 2 * cy + 3, 2 * size + 1, 2 * size, 0xC82810);
  img.polygon({{cx - size, cy + 1}, {cx + s, cy - 2 * size - t}, {cx + size, cy + 1}}, 0xC82810);
  img.ellipse(2 * cx + 1, 2 * cy + 3, 2 * size - 3, 2 * size - 4, 0xF07818);
  img.polygon({{cx - size + 2, cy + 1}, {cx + s, cy - 2 * size + 2 - t}, {cx + size - 2, cy + 1}}, 0xF07818);
  img.ellipse(2 * cx + 1, 2 * cy + 3, size > 2 ? 2 * size - 6 : 1, size > 2 ? 2 * size - 7 : 1, 0xFFE060);
  img.set(cx - s, cy - 2 * size - 1 - t, 0xF0A030);
}

void drawSparkle(Image& img, int cx, int cy, int size, Rgb c) {
  img.line(cx - size, cy, cx + size, cy, c);
  img.line(cx, cy - size, cx, cy + size, c);
  if (size > 2) {
    img.set(cx - 1, cy - 1, c);
    img.set(cx + 1, cy - 1, c);
    img.set(cx - 1, cy + 1, c);
    img.set(cx + 1, cy + 1, c);
  }
}

void drawPuff(Image& img, int cx, int cy, int r, Rgb c, Rgb edge) {
  // Its two discs reach r + 1 above and below cy, r + 2 + r / 2 to the left, r + 1 to the right.
  cx = keepInside(cx, r + r / 2 + 3, img.width() - r - 3);
  cy = keepInside(cy, r + 2, img.height() - r - 3);
  img.disc(cx, cy, r + 1, edge);
  img.disc(cx - r / 2 - 1, cy + 1, r, edge);
  img.disc(cx, cy, r, c);
  img.disc(cx - r / 2, cy + 1, r - 1 > 0 ? r - 1 : 1, c);
}

}  // namespace art
