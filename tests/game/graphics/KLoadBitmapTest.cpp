#include <gtest/gtest.h>

#include "game/graphics/KLoadBitmap.h"
#include "support/TestImages.h"

namespace {
// A 600 x 72 sheet whose every pixel tells its own position.
std::unique_ptr<TBitmap> positionSheet() {
  auto sheet = std::make_unique<TBitmap>(600, 72);
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 600; ++x) sheet->setPixel(x, y, static_cast<Pixel>(x << 8 | y));
  return sheet;
}
}  // namespace

TEST(KLoadBitmap, CutCellCopiesTheCellsRectangle) {
  KLoadBitmap sheet(positionSheet(), 200, 24);
  TBitmap* cell = sheet.cutCell(1, 2);
  ASSERT_EQ(cell->width(), 200);
  ASSERT_EQ(cell->height(), 24);
  EXPECT_EQ(cell->pixelAt(0, 0), static_cast<Pixel>(200 << 8 | 48));
  EXPECT_EQ(cell->pixelAt(199, 23), static_cast<Pixel>(399 << 8 | 71));
}

TEST(KLoadBitmap, EveryCutReusesTheOneCellPicture) {
  KLoadBitmap sheet(positionSheet(), 200, 24);
  TBitmap* first = sheet.cutCell(0, 0);
  EXPECT_EQ(first->pixelAt(5, 5), static_cast<Pixel>(5 << 8 | 5));
  TBitmap* second = sheet.cutCell(2, 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->pixelAt(5, 5), static_cast<Pixel>(405 << 8 | 29));
}

TEST(KLoadBitmap, PixelsBeyondTheSheetComeOutBlack) {
  KLoadBitmap sheet(positionSheet(), 200, 24);
  sheet.cutCell(0, 0);                  // leave non-black pixels in the cell picture first
  TBitmap* cell = sheet.cutCell(2, 2);  // x 400..599 exists, then a cell only partly on it
  EXPECT_EQ(cell->pixelAt(199, 23), static_cast<Pixel>(599 << 8 | 71));
  cell = sheet.cutCell(3, 0);  // wholly beyond the right edge
  EXPECT_EQ(cell->pixelAt(0, 0), 0u);
  EXPECT_EQ(cell->pixelAt(199, 23), 0u);
}

TEST(KLoadBitmap, MissingFileIsThePlatformsError) { EXPECT_ANY_THROW(KLoadBitmap(".\\bmp\\NoSuchSheet.bmp", 32, 24)); }
