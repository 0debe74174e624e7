#include "platform/picture/WholePixelScale.h"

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
// The target pixels that show picture area `a` (inside the picture) at placement `at`, clipped.
TRect targetAreaOf(const ScaledPlacement& at, const TRect& a, const PixelTarget& target) {
  return TRect{std::clamp(at.x + a.left * at.scale, 0, target.w), std::clamp(at.y + a.top * at.scale, 0, target.h),
               std::clamp(at.x + a.right * at.scale, 0, target.w), std::clamp(at.y + a.bottom * at.scale, 0, target.h)};
}

TRect insidePicture(const TRect& area, int pictureW, int pictureH) {
  TRect a{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, pictureW), std::min(area.bottom, pictureH)};
  if (a.empty()) return TRect{};
  return a;
}

// Target area `t` showing picture columns from `left` on: each picture row is widened into its
// first target row and copied to the rest.
void drawArea(const Pixel* picture, int pictureW, const PixelTarget& target, const ScaledPlacement& at, int left,
              const TRect& t) {
  const std::size_t spanBytes = sizeof(std::uint32_t) * t.width();
  for (int y = t.top; y < t.bottom;) {
    const int pictureRow = (y - at.y) / at.scale;
    const int last = std::min(t.bottom, at.y + (pictureRow + 1) * at.scale);
    std::uint32_t* first = rowOf(target, y);
    widenRow(picture + static_cast<std::size_t>(pictureRow) * pictureW + left, at.x + left * at.scale, at.scale, t.left,
             t.right, first);
    for (int copy = y + 1; copy < last; ++copy) std::memcpy(rowOf(target, copy) + t.left, first + t.left, spanBytes);
    y = last;
  }
}
}  // namespace

void drawWholePixelScaled(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target) {
  const ScaledPlacement at = placeScaled(pictureW, pictureH, target.w, target.h);
  const TRect t = targetAreaOf(at, insidePicture(TRect{0, 0, pictureW, pictureH}, pictureW, pictureH), target);
  for (int y = 0; y < target.h; ++y) {
    std::uint32_t* row = rowOf(target, y);
    if (y < t.top || y >= t.bottom || t.empty()) {
      fillBlack(row, target.w);
    } else {
      fillBlack(row, t.left);
      fillBlack(row + t.right, target.w - t.right);
    }
  }
  if (!t.empty()) drawArea(picture, pictureW, target, at, 0, t);
}

TRect drawWholePixelScaledArea(const Pixel* picture, int pictureW, int pictureH, const PixelTarget& target,
                               const TRect& area) {
  const ScaledPlacement at = placeScaled(pictureW, pictureH, target.w, target.h);
  const TRect a = insidePicture(area, pictureW, pictureH);
  if (a.empty()) return TRect{};
  const TRect t = targetAreaOf(at, a, target);
  if (t.empty()) return TRect{};
  drawArea(picture, pictureW, target, at, a.left, t);
  return t;
}
