/*
 * Paints shapes and copies images pixel by pixel. Drawing ends in set or rect, which drop whatever
 * falls outside the image, so shapes may overhang its edges; at makes no such test, so its
 * coordinates must lie inside. Magenta doubles as the transparent colour, which blit skips by
 * default and outline looks for.
 */
#include "Image.h"

#include <algorithm>
#include <cstdlib>

namespace art {

// Takes p percent of b and the rest from a in each channel, rounding down: black and white at 50
// give 0x7F7F7F.
Rgb mix(Rgb a, Rgb b, int p) {
  auto ch = [&](int s) {
    int ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
    return static_cast<Rgb>((ca * (100 - p) + cb * p) / 100) << s;
  };
  Rgb c = ch(16) | ch(8) | ch(0);
  // A blend that happens to hit magenta is moved one step away, or it would turn transparent.
  return c == kMagenta ? 0xFE00FE : c;
}

// At 70 each channel drops to 70 percent; at 135 it moves 35 percent of the way to white, and from
// 200 on the result is white.
Rgb shade(Rgb c, int percent) {
  if (percent <= 100) return mix(0x000000, c, percent);
  return mix(c, 0xFFFFFF, std::min(100, percent - 100));
}

Image::Image(int width, int height, Rgb fillColour)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fillColour) {}

void Image::fill(Rgb c) { std::fill(px_.begin(), px_.end(), c); }

void Image::rect(int x, int y, int w, int h, Rgb c) {
  for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
    for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) px_[static_cast<std::size_t>(yy) * w_ + xx] = c;
}

void Image::frame(int x, int y, int w, int h, Rgb c) {
  rect(x, y, w, 1, c);
  rect(x, y + h - 1, w, 1, c);
  rect(x, y, 1, h, c);
  rect(x + w - 1, y, 1, h, c);
}

void Image::ellipse(int cx2, int cy2, int rx2, int ry2, Rgb c) {
  if (rx2 <= 0 || ry2 <= 0) return;
  // Pixel (x, y) has its centre at (2x + 1, 2y + 1) in half-pixel units.
  for (int y = (cy2 - ry2) / 2 - 1; y <= (cy2 + ry2) / 2 + 1; ++y)
    for (int x = (cx2 - rx2) / 2 - 1; x <= (cx2 + rx2) / 2 + 1; ++x) {
      // The ellipse equation is multiplied out to stay in integers. With cx2 = 32 and rx2 = 20, a
      // row through the centre runs from x = 6 to 25, twenty pixels.
      long dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      if (dx * dx * ry2 * ry2 + dy * dy * rx2 * rx2 <= static_cast<long>(rx2) * rx2 * ry2 * ry2) set(x, y, c);
    }
}

void Image::polygon(const std::vector<Point>& pts, Rgb c) {
  if (pts.size() < 3) return;
  int minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // Even-odd scanline fill sampling pixel centres.
  for (int y = minY; y <= maxY; ++y) {
    std::vector<int> xs;
    double sy = y + 0.5;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      Point a = pts[i], b = pts[(i + 1) % pts.size()];
      // Vertices have whole y values and samples lie at .5, so no vertex is ever hit and each
      // crossing counts once. Horizontal edges never pass the test, which keeps the division below
      // from dividing by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        double t = (sy - a.y) / (b.y - a.y);
        xs.push_back(static_cast<int>(a.x + t * (b.x - a.x) + 0.5));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = xs[i]; x < xs[i + 1]; ++x) set(x, y, c);
  }
  // The fill can leave out pixels on the right and bottom edges; tracing the outline in the same
  // colour takes in every vertex.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    Point a = pts[i], b = pts[(i + 1) % pts.size()];
    line(a.x, a.y, b.x, b.y, c);
  }
}

void Image::line(int x0, int y0, int x1, int y1, Rgb c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Bresenham's method: err tracks the distance from the true line, and both steps may be taken
    // in one round for a diagonal move.
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Draws t × t shifted copies of the line: a thickness of 3 shifts by -1 to 1, one of 2 by -1 and
// 0.
void Image::thickLine(int x0, int y0, int x1, int y1, int t, Rgb c) {
  for (int oy = 0; oy < t; ++oy)
    for (int ox = 0; ox < t; ++ox) line(x0 + ox - t / 2, y0 + oy - t / 2, x1 + ox - t / 2, y1 + oy - t / 2, c);
}

void Image::gradientV(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  // The last row gets exactly 100 percent; a height of 1 takes the top colour and avoids a
  // division by zero.
  for (int i = 0; i < h; ++i) rect(x, y + i, w, 1, mix(top, bottom, h > 1 ? i * 100 / (h - 1) : 0));
}

void Image::dither(int x, int y, int w, int h, Rgb c, int phase) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (((xx + yy + phase) & 1) == 0) set(xx, yy, c);
}

void Image::blit(const Image& src, int dx, int dy, Rgb key) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      Rgb c = src.at(x, y);
      if (key == 0xFFFFFFFF || c != key) set(dx + x, dy + y, c);
    }
}

void Image::blitScaled(const Image& src, int dx, int dy, int scale) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) rect(dx + x * scale, dy + y * scale, scale, scale, src.at(x, y));
}

// Parts beyond the right or bottom edge stay magenta. x and y must not be negative, as only the
// upper bounds are tested.
Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (x + xx < w_ && y + yy < h_) out.set(xx, yy, at(x + xx, y + yy));
  return out;
}

Image Image::mirrored() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, at(x, y));
  return out;
}

void Image::recolor(Rgb from, Rgb to) { std::replace(px_.begin(), px_.end(), from, to); }

void Image::outline(Rgb c) {
  // Neighbours are looked up in the untouched copy, or outline pixels just drawn would spread
  // further. The line lies outside the shape and is missing where the shape touches the image
  // border.
  Image copy = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (copy.at(x, y) != kMagenta) continue;
      bool edge = false;
      const int ox[] = {1, -1, 0, 0}, oy[] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        int nx = x + ox[d], ny = y + oy[d];
        if (nx >= 0 && ny >= 0 && nx < w_ && ny < h_ && copy.at(nx, ny) != kMagenta) edge = true;
      }
      if (edge) set(x, y, c);
    }
}

}  // namespace art
