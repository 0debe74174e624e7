#include "WholePixelScale.h"

#include <algorithm>
#include <cstring>

namespace {
std::uint32_t* rowOf(const PixelTarget& t, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.pixels) + static_cast<std::size_t>(y) * t.pitch);
}

void fillBlack(std::uint32_t* from, int count) {
  if (count > 0) std::memset(from, 0, sizeof(std::uint32_t) * count);
}

// Target columns [x0, x1) of one row from one picture row placed at x with the given scale.
void widenRow(const Pixel* in, int x, int scale, int x0, int x1, std::uint32_t* out) {
  if (x0 == x && scale == 1) {
    std::memcpy(out + x0, in, sizeof(Pixel) * (x1 - x0));
  } else if (x0 == x && scale == 2) {
    // Two equal pixels in one 64-bit store.
    unsigned char* to = reinterpret_cast<unsigned char*>(out + x0);
    for (int i = 0, n = (x1 - x0) / 2; i < n; ++i) {
      std::uint64_t pair = in[i] | static_cast<std::uint64_t>(in[i]) << 32;
      std::memcpy(to + 8 * i, &pair, 8);
    }
  } else if (x0 == x) {
    std::uint32_t* o = out + x0;
    for (int i = 0, n = (x1 - x0) / scale; i < n; ++i)
      for (int k = 0; k < scale; ++k) *o++ = in[i];
  } else {
    // The area is narrower than the picture: only its middle shows.
    for (int dx = x0; dx < x1; ++dx) out[dx] = in[(dx - x) / scale];
  }
}
}  // namespace

ScaledPlacement placeScaled(int pictureW, int pictureH, int areaW, int areaH) {
  if (pictureW <= 0 || pictureH <= 0) return {1, 0, 0};
  int scale = std::max(1, std::min(areaW / pictureW, areaH / pictureH));
  return {scale, (areaW - pictureW * scale) / 2, (areaH - pictureH * scale) / 2};
}

namespace {
// Target rows [yFrom, yTo), all inside the picture's rows: each picture row is widened into its
// first target row and copied to the rest.
void drawPictureRows(const Pixel* picture, int pictureW, const PixelTarget& target, const ScaledPlacement& at,
                     int yFrom, int yTo) {
  const int x0 = std::max(0, at.x), x1 = std::min(target.w, at.x + pictureW * at.scale);
  const std::size_t rowBytes = sizeof(std::uint32_t) * target.w;
  for (int y = yFrom; y < yTo;) {
    const int pictureRow = (y - at.y) / at.scale;
    const int last = std::min(yTo, at.y + (pictureRow + 1) * at.scale);
    std::uint32_t* first = rowOf(target, y);
    fillBlack(first, x0);
    widenRow(picture + static_cast<std::size_t>(pictureRow) * pictureW, at.x, at.scale, x0, x1, first);
    fillBlack(first + x1, target.w - x1);
    for (int copy = y + 1; copy < last; ++copy) std::memcpy(rowOf(target, copy), first, rowBytes);
    y = last;
  }
}

// The target rows that show picture rows, clipped to the target.
TargetRows targetRowsOf(const ScaledPlacement& at, int pictureH, const PixelTarget& target, int fromRow, int toRow) {
  fromRow = std::clamp(fromRow, 0, pictureH);
  toRow = std::clamp(toRow, fromRow, pictureH);
  const int first = std::clamp(at.y + fromRow * at.scale, 0, target.h);
  const int last = std::clamp(at.y + toRow * at.scale, first, target.h);
  return {first, last};
}
}  // namespace

void drawWholePixelScaled(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target) {
  const ScaledPlacement at = placeScaled(pictureW, pictureH, target.w, target.h);
  const TargetRows rows = targetRowsOf(at, pictureH, target, 0, pictureH);
  for (int y = 0; y < rows.first; ++y) fillBlack(rowOf(target, y), target.w);
  drawPictureRows(picture, pictureW, target, at, rows.first, rows.last);
  for (int y = rows.last; y < target.h; ++y) fillBlack(rowOf(target, y), target.w);
}

TargetRows drawWholePixelScaledRows(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target,
                                    int fromRow, int toRow) {
  const ScaledPlacement at = placeScaled(pictureW, pictureH, target.w, target.h);
  const TargetRows rows = targetRowsOf(at, pictureH, target, fromRow, toRow);
  drawPictureRows(picture, pictureW, target, at, rows.first, rows.last);
  return rows;
}
