#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// A plain RGB raster (0xRRGGBB per pixel) with hard-edged drawing: no blending, so nothing ever
// mixes with the transparent magenta.
namespace art {

using Rgb = std::uint32_t;
inline constexpr Rgb kMagenta = 0xFF00FF;

Rgb mix(Rgb a, Rgb b, int percentB);  // for picking palette shades, never for edges
Rgb shade(Rgb c, int percent);        // percent < 100 darkens, > 100 lightens

struct Point {
  int x;
  int y;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgb fill = kMagenta);

  int width() const { return w_; }
  int height() const { return h_; }
  Rgb at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  const std::vector<Rgb>& pixels() const { return px_; }

  // Shapes; bounds are inclusive of x0/y0 and exclusive of x1/y1 for rects.
  void fill(Rgb c);
  void rect(int x, int y, int w, int h, Rgb c);
  void frame(int x, int y, int w, int h, Rgb c);
  void ellipse(int cx2, int cy2, int rx2, int ry2, Rgb c);  // centre and radii in half pixels
  void disc(int cx, int cy, int r, Rgb c) { ellipse(2 * cx + 1, 2 * cy + 1, 2 * r + 1, 2 * r + 1, c); }
  void polygon(const std::vector<Point>& pts, Rgb c);
  void line(int x0, int y0, int x1, int y1, Rgb c);
  void thickLine(int x0, int y0, int x1, int y1, int thickness, Rgb c);
  void gradientV(int x, int y, int w, int h, Rgb top, Rgb bottom);  // banded, no dithering
  void dither(int x, int y, int w, int h, Rgb c, int phase = 0);    // checkerboard overlay

  // Copies src onto this image; pixels equal to keyTransparent are skipped unless it is 0xFFFFFFFF.
  void blit(const Image& src, int dx, int dy, Rgb keyTransparent = kMagenta);
  void blitScaled(const Image& src, int dx, int dy, int scale);
  Image crop(int x, int y, int w, int h) const;
  Image mirrored() const;
  // Replaces every pixel of colour `from` with `to`.
  void recolor(Rgb from, Rgb to);
  // Draws a one-pixel outline of colour c around every non-transparent area.
  void outline(Rgb c);

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<Rgb> px_;
};

}  // namespace art
