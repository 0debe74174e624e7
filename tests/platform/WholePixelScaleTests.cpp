#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/WholePixelScale.h"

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

struct RowsCase {
  const char* name;
  int targetW, targetH;
  int fromRow, toRow;
  TargetRows drawn;
};

class WholePixelScaleRows : public ::testing::TestWithParam<RowsCase> {};

// Only the target rows of the picture rows asked for are written, in full (bars included);
// every other row keeps what it had.
TEST_P(WholePixelScaleRows, WritesExactlyTheTargetRowsOfThePictureRowsAskedFor) {
  const RowsCase& c = GetParam();
  const ScaledPlacement p = placeScaled(PictureW, PictureH, c.targetW, c.targetH);
  Target t(c.targetW, c.targetH);
  const TargetRows rows = drawWholePixelScaledRows(Picture.data(), PictureW, PictureH, t.view(), c.fromRow, c.toRow);
  EXPECT_EQ(rows.first, c.drawn.first);
  EXPECT_EQ(rows.last, c.drawn.last);
  for (int y = 0; y < t.h; ++y) {
    const bool inside = y >= c.drawn.first && y < c.drawn.last;
    for (int x = 0; x < t.pitchPixels; ++x)
      ASSERT_EQ(t.at(x, y), inside && x < t.w ? expected(x, y, p) : Garbage) << "at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholePixelScaleRows,
    ::testing::Values(RowsCase{"firstRowAt1", 3, 2, 0, 1, {0, 1}}, RowsCase{"lastRowAt1", 3, 2, 1, 2, {1, 2}},
                      RowsCase{"firstRowAt2", 6, 4, 0, 1, {0, 2}}, RowsCase{"lastRowAt2", 6, 4, 1, 2, {2, 4}},
                      RowsCase{"bothRowsAt3", 9, 6, 0, 2, {0, 6}},
                      // Bars above and below stay as they were; bars beside the rows are redrawn.
                      RowsCase{"tallBarsLast", 6, 9, 1, 2, {4, 6}}, RowsCase{"wideBarsFirst", 11, 4, 0, 1, {0, 2}},
                      // Nothing asked, or rows outside the picture: nothing written.
                      RowsCase{"empty", 6, 4, 1, 1, {2, 2}}, RowsCase{"pastTheEnd", 6, 4, 2, 5, {4, 4}},
                      RowsCase{"clamped", 6, 4, -3, 9, {0, 4}},
                      // A window too short for the picture: only the rows that show are written.
                      RowsCase{"shortTarget", 3, 1, 1, 2, {1, 1}}, RowsCase{"shortTargetFirst", 3, 1, 0, 2, {0, 1}}),
    [](const ::testing::TestParamInfo<RowsCase>& c) { return std::string(c.param.name); });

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
