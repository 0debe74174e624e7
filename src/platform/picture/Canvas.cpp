#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/picture/Bitmap.h"
#include "platform/picture/DeferredFrame.h"

void TCanvas::fillRect(const TRect& r) {
  int left = std::max(r.left, 0), top = std::max(r.top, 0);
  int right = std::min(r.right, bitmap_.width()), bottom = std::min(r.bottom, bitmap_.height());
  if (left >= right || top >= bottom) return;
  Pixel p = pixelFromColor(brushColor);
  const TRect area{left, top, right, bottom};
  if (DeferredFrame* kept = bitmap_.deferredFrame(); kept && kept->keepFill(area, p)) return;
  Pixel* pixels = bitmap_.pixelsToWrite(area);
  for (int y = top; y < bottom; ++y) {
    Pixel* row = pixels + static_cast<size_t>(y) * bitmap_.width();
    std::fill(row + left, row + right, p);
  }
}

void TCanvas::moveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

// Bresenham from the pen position; the last point is left out, so joined lines do not draw
// their shared corner twice. The pen ends at (x, y).
void TCanvas::lineTo(int x, int y) {
  Pixel p = pixelFromColor(penColor);
  int x0 = penX_, y0 = penY_;
  int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  const int w = bitmap_.width(), h = bitmap_.height();
  // One note for the line's bounding box, not one per pixel.
  Pixel* pixels = bitmap_.pixelsToWrite(TRect{std::min(x0, x), std::min(y0, y), std::max(x0, x) + 1, std::max(y0, y) + 1});
  while (x0 != x || y0 != y) {
    if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) pixels[static_cast<size_t>(y0) * w + x0] = p;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  penX_ = x;
  penY_ = y;
}

// Opaque copy of one rectangle; both sides are clipped, so a rectangle partly outside either
// picture copies only the part that lies inside both.
void TCanvas::copyRect(const TRect& dst, const TCanvas& src, const TRect& srcRect) {
  const TBitmap& from = src.bitmap();
  int w = std::min(dst.width(), srcRect.width());
  int h = std::min(dst.height(), srcRect.height());
  int sx = srcRect.left, sy = srcRect.top, dx = dst.left, dy = dst.top;
  // Clip the left/top edges against both pictures.
  int cut = std::max({0, -sx, -dx});
  sx += cut; dx += cut; w -= cut;
  cut = std::max({0, -sy, -dy});
  sy += cut; dy += cut; h -= cut;
  w = std::min({w, from.width() - sx, bitmap_.width() - dx});
  h = std::min({h, from.height() - sy, bitmap_.height() - dy});
  if (w <= 0 || h <= 0) return;
  // Copying within one picture may overlap: go bottom-up when the target lies below.
  bool upward = &from == &bitmap_ && dy > sy;
  // A copy within the picture reads what is under it: it is no stamp (DeferredFrame).
  if (DeferredFrame* kept = bitmap_.deferredFrame(); kept && &from != &bitmap_ && kept->keepCopy(TRect{dx, dy, dx + w, dy + h}, from, sx, sy))
    return;
  Pixel* to = bitmap_.pixelsToWrite(TRect{dx, dy, dx + w, dy + h});
  for (int i = 0; i < h; ++i) {
    int row = upward ? h - 1 - i : i;
    const Pixel* s = from.pixels() + static_cast<size_t>(sy + row) * from.width() + sx;
    Pixel* d = to + static_cast<size_t>(dy + row) * bitmap_.width() + dx;
    std::memmove(d, s, static_cast<size_t>(w) * sizeof(Pixel));
  }
}

void TCanvas::draw(int x, int y, const TBitmap& pic) {
  copyRect(TRect{x, y, x + pic.width(), y + pic.height()}, pic.canvas(), TRect{0, 0, pic.width(), pic.height()});
}
