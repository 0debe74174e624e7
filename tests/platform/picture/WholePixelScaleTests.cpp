#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/picture/WholePixelScale.h"

namespace {
constexpr std::uint32_t Garbage = 0xDEADBEEF;

// A 3 x 2 picture with a different colour in every pixel.
const std::vector<Pixel> Picture = {0x010101, 0x020202, 0x030303,  //
                                    0x040404, 0x050505, 0x060606};
constexpr int PictureW = 3, PictureH = 2;

// A target with padding at the end of each row (as window surfaces have), all garbage at first.
struct Target {
  int w, h, pitchPixels;
  std::vector<std::uint32_t> pixels;
  Target(int width, int height) : w(width), h(height), pitchPixels(width + 5), pixels(pitchPixels * height, Garbage) {}
  PixelTarget view() { return PixelTarget{pixels.data(), pitchPixels * 4, w, h}; }
  std::uint32_t at(int x, int y) const { return pixels[y * pitchPixels + x]; }
};

// What the target must show at (x, y): the picture pixel under it, or black outside it.
std::uint32_t expected(int x, int y, const ScaledPlacement& p) {
  int px = x - p.x, py = y - p.y;
  if (px < 0 || py < 0) return 0;
  px /= p.scale;
  py /= p.scale;
  if (px >= PictureW || py >= PictureH) return 0;
  return Picture[py * PictureW + px];
}

struct ScaleCase {
  const char* name;
  int targetW, targetH;
  ScaledPlacement placement;
};

class WholePixelScaleDraw : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WholePixelScaleDraw, EveryTargetPixelIsThePictureOrBlackAndPaddingIsUntouched) {
  const ScaleCase& c = GetParam();
  const ScaledPlacement p = placeScaled(PictureW, PictureH, c.targetW, c.targetH);
  EXPECT_EQ(p.scale, c.placement.scale);
  EXPECT_EQ(p.x, c.placement.x);
  EXPECT_EQ(p.y, c.placement.y);
  Target t(c.targetW, c.targetH);
  drawWholePixelScaled(Picture.data(), PictureW, PictureH, t.view());
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) ASSERT_EQ(t.at(x, y), expected(x, y, p)) << "at " << x << "," << y;
    for (int x = t.w; x < t.pitchPixels; ++x) ASSERT_EQ(t.at(x, y), Garbage) << "row padding written at " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholePixelScaleDraw,
    ::testing::Values(ScaleCase{"exact1", 3, 2, {1, 0, 0}}, ScaleCase{"exact2", 6, 4, {2, 0, 0}},
                      ScaleCase{"exact3", 9, 6, {3, 0, 0}}, ScaleCase{"exact4", 12, 8, {4, 0, 0}},
                      // Fullscreen-like: bars at the sides, or above and below, on black.
                      ScaleCase{"wideBars", 11, 4, {2, 2, 0}}, ScaleCase{"tallBars", 6, 9, {2, 0, 2}},
                      ScaleCase{"allRound", 10, 7, {3, 0, 0}}, ScaleCase{"oddBars", 8, 5, {2, 1, 0}},
                      // A window squeezed below the picture's size shows the picture's middle.
                      ScaleCase{"narrow", 1, 2, {1, -1, 0}}, ScaleCase{"short", 3, 1, {1, 0, 0}},
                      ScaleCase{"tiny", 1, 1, {1, -1, 0}}),
    [](const ::testing::TestParamInfo<ScaleCase>& c) { return std::string(c.param.name); });

struct AreaCase {
  const char* name;
  int targetW, targetH;
  TRect area;   // picture pixels asked for
  TRect drawn;  // target pixels that must be written, and returned
};

class WholePixelScaleArea : public ::testing::TestWithParam<AreaCase> {};

// Only the target pixels showing the picture area asked for are written; every other pixel,
// bars included, keeps what it had.
TEST_P(WholePixelScaleArea, WritesExactlyTheTargetPixelsOfThePictureAreaAskedFor) {
  const AreaCase& c = GetParam();
  const ScaledPlacement p = placeScaled(PictureW, PictureH, c.targetW, c.targetH);
  Target t(c.targetW, c.targetH);
  const TRect drawn = drawWholePixelScaledArea(Picture.data(), PictureW, PictureH, t.view(), c.area);
  if (c.drawn.empty()) {
    EXPECT_TRUE(drawn.empty());
  } else {
    EXPECT_EQ(drawn.left, c.drawn.left);
    EXPECT_EQ(drawn.top, c.drawn.top);
    EXPECT_EQ(drawn.right, c.drawn.right);
    EXPECT_EQ(drawn.bottom, c.drawn.bottom);
  }
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.pitchPixels; ++x) {
      const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
      ASSERT_EQ(t.at(x, y), inside ? expected(x, y, p) : Garbage) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholePixelScaleArea,
    ::testing::Values(AreaCase{"firstRowAt1", 3, 2, {0, 0, 3, 1}, {0, 0, 3, 1}},
                      AreaCase{"lastRowAt1", 3, 2, {0, 1, 3, 2}, {0, 1, 3, 2}},
                      AreaCase{"firstRowAt2", 6, 4, {0, 0, 3, 1}, {0, 0, 6, 2}},
                      AreaCase{"lastRowAt2", 6, 4, {0, 1, 3, 2}, {0, 2, 6, 4}},
                      AreaCase{"everythingAt3", 9, 6, {0, 0, 3, 2}, {0, 0, 9, 6}},
                      // Part of a row: only its columns, at any scale.
                      AreaCase{"middlePixelAt1", 3, 2, {1, 0, 2, 1}, {1, 0, 2, 1}},
                      AreaCase{"middlePixelAt2", 6, 4, {1, 1, 2, 2}, {2, 2, 4, 4}},
                      AreaCase{"lastColumnAt3", 9, 6, {2, 0, 3, 2}, {6, 0, 9, 6}},
                      // With bars: the area lands inside the bars, which stay as they were.
                      AreaCase{"tallBarsLast", 6, 9, {0, 1, 3, 2}, {0, 4, 6, 6}},
                      AreaCase{"wideBarsFirst", 11, 4, {0, 0, 3, 1}, {2, 0, 8, 2}},
                      AreaCase{"wideBarsOnePixel", 11, 4, {2, 1, 3, 2}, {6, 2, 8, 4}},
                      // Nothing asked, or outside the picture: nothing written.
                      AreaCase{"empty", 6, 4, {1, 1, 1, 2}, {}}, AreaCase{"pastTheEnd", 6, 4, {0, 2, 3, 5}, {}},
                      AreaCase{"clamped", 6, 4, {-3, -3, 9, 9}, {0, 0, 6, 4}},
                      // A window too small for the picture: only what shows is written.
                      AreaCase{"shortTarget", 3, 1, {0, 1, 3, 2}, {}},
                      AreaCase{"shortTargetFirst", 3, 1, {0, 0, 3, 2}, {0, 0, 3, 1}},
                      AreaCase{"narrowTargetMiddle", 1, 2, {0, 0, 3, 2}, {0, 0, 1, 2}}),
    [](const ::testing::TestParamInfo<AreaCase>& c) { return std::string(c.param.name); });

TEST(WholePixelScale, TheGamesPictureAtTwiceItsSize) {
  // The common case, at the game's own size: every pixel becomes a 2 x 2 block.
  std::vector<Pixel> picture(512 * 432);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<Pixel>(i * 2654435761u) & 0xFFFFFF;
  std::vector<std::uint32_t> out(1024 * 864, Garbage);
  drawWholePixelScaled(picture.data(), 512, 432, PixelTarget{out.data(), 1024 * 4, 1024, 864});
  for (int y = 0; y < 864; ++y)
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(out[y * 1024 + x], picture[(y / 2) * 512 + x / 2]) << x << "," << y;
}
}  // namespace
