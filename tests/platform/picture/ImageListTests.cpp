/*
 * Checks how an image list cuts a sheet into entries of equal size and draws them with one colour
 * left transparent. Sheets are written as rows of letters, and the target is read back the same
 * way, so an expected picture can be compared by eye. Most tests share a fixture with a two-entry
 * list and a target painted in a ground colour, which makes untouched pixels visible. The rest
 * cover clipping, bad indexes, lifetime and allocations.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "platform/picture/ImageList.h"

namespace {
constexpr Pixel Magenta = 0xFF00FF;
constexpr Pixel Ground = 0x202020;

// A strip of 3 x 2 entries from rows of characters: 'm' magenta, 'a'..'z' one colour each
// (a = 0x000001, b = 0x000002, ...), so every pixel of every entry can be told apart.
std::unique_ptr<TBitmap> strip(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and no later row may be
  // shorter.
  auto b = std::make_unique<TBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x) {
      char c = rows[y][x];
      b->setPixel(x, y, c == 'm' ? Magenta : static_cast<Pixel>(c - 'a' + 1));
    }
  return b;
}

// The target as rows: '.' untouched ground, a letter for a drawn colour.
std::vector<std::string> rowsOf(const TBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string r;
    for (int x = 0; x < b.width(); ++x) {
      Pixel p = b.pixelAt(x, y);
      // Letters undo the numbering of strip, 0x000001 back to 'a'. A capital M means a magenta
      // pixel was really drawn, not skipped.
      r += p == Ground ? '.' : p == Magenta ? 'M' : static_cast<char>('a' + p - 1);
    }
    rows.push_back(r);
  }
  return rows;
}

using Rows = std::vector<std::string>;

// gtest builds a new fixture for each test, so entries added or cleared in one test never reach
// another.
class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target.canvas().brushColor = colorFromPixel(Ground);
    target.canvas().fillRect(TRect{0, 0, target.width(), target.height()});
    // Two entries of 3 x 2, and a third row that the list must ignore.
    auto sheet = strip({"ambmcd", "efmmmm", "zzzzzz"});
    // Entry 0 becomes "amb" over "efm", entry 1 "mcd" over "mmm". The return value is the index of
    // the first entry added, hence 0 here and 2 for the next sheet.
    EXPECT_EQ(list.addMasked(*sheet, clMagenta), 0);
  }
  TCustomImageList list{3, 2};
  TBitmap target{5, 4};
};

TEST_F(ImageListTest, CutsEntriesAcrossAndCountsThem) {
  EXPECT_EQ(list.count(), 2);
  auto more = strip({"abcdefg", "abcdefg"});  // 7 wide: two whole entries, the rest dropped
  EXPECT_EQ(list.addMasked(*more, clNone), 2);
  EXPECT_EQ(list.count(), 4);
}

TEST_F(ImageListTest, MaskColourPixelsLeaveTheTargetUntouched) {
  list.draw(target.canvas(), 1, 1, 0);
  // This overlaps entry 0 at (2, 2). Its first pixel there is masked, so the 'f' below survives
  // and the row reads ".efcd".
  list.draw(target.canvas(), 2, 2, 1);
  EXPECT_EQ(rowsOf(target), (Rows{".....",
                                  ".a.b.",
                                  ".efcd",
                                  "....."}));
}

// Only the exact mask colour is transparent: a colour one step away is drawn.
TEST_F(ImageListTest, OnlyTheExactMaskColourIsTransparent) {
  TCustomImageList near(2, 1);
  TBitmap pic(2, 1);
  pic.setPixel(0, 0, Magenta);
  pic.setPixel(1, 0, Magenta - 1);
  near.addMasked(pic, clMagenta);
  near.draw(target.canvas(), 0, 0, 0);
  EXPECT_EQ(target.pixelAt(0, 0), Ground);
  EXPECT_EQ(target.pixelAt(1, 0), Magenta - 1);
}

TEST_F(ImageListTest, NoMaskColourDrawsEveryPixel) {
  TCustomImageList opaque(3, 2);
  // The same letter m that is a hole in the fixture's list must come out as a drawn M here.
  auto sheet = strip({"amb", "mmm"});
  opaque.addMasked(*sheet, clNone);
  opaque.draw(target.canvas(), 0, 0, 0);
  EXPECT_EQ(rowsOf(target)[0], "aMb..");
}

struct ClipCase {
  int x, y;
  Rows expected;
};

// The parameter comes through WithParamInterface because ImageListTest already derives from Test;
// TestWithParam would bring in a second Test base.
class ImageListClip : public ImageListTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ImageListClip, DrawsOnlyTheInsidePart) {
  list.draw(target.canvas(), GetParam().x, GetParam().y, 1);
  EXPECT_EQ(rowsOf(target), GetParam().expected);
}

// Entry 1 shows only c and d, in columns 1 and 2 of its top row. At x = -1 the masked column is
// cut off and c lands at 0; at (3, 3) only c fits, at column 4. With y = -1 just the masked lower
// row is inside, so nothing shows.
INSTANTIATE_TEST_SUITE_P(Cases, ImageListClip,
                         ::testing::Values(ClipCase{-1, 0, {"cd...", ".....", ".....", "....."}},
                                           ClipCase{-2, 0, {"d....", ".....", ".....", "....."}},
                                           ClipCase{-2, -1, {".....", ".....", ".....", "....."}},
                                           ClipCase{3, 3, {".....", ".....", ".....", "....c"}},
                                           ClipCase{4, -1, {".....", ".....", ".....", "....."}},
                                           ClipCase{-3, 0, {".....", ".....", ".....", "....."}},
                                           ClipCase{5, 0, {".....", ".....", ".....", "....."}},
                                           ClipCase{0, 4, {".....", ".....", ".....", "....."}}));

TEST_F(ImageListTest, IndexOutsideTheListDrawsNothing) {
  // Index 2 is the first one past the end, as the list holds entries 0 and 1.
  for (int index : {-1, 2, 1000}) list.draw(target.canvas(), 0, 0, index);
  EXPECT_EQ(rowsOf(target), (Rows{".....", ".....", ".....", "....."}));
}

TEST_F(ImageListTest, ClearEmptiesTheList) {
  list.clear();
  EXPECT_EQ(list.count(), 0);
  list.draw(target.canvas(), 0, 0, 0);
  EXPECT_EQ(rowsOf(target)[0], ".....");
}

TEST_F(ImageListTest, EntryIsACopyThatOutlivesItsSheet) {
  TCustomImageList own(3, 2);
  {
    auto sheet = strip({"abc", "def"});
    own.addMasked(*sheet, clMagenta);
    // Were the list still reading the sheet, this would turn 'a' into a hole. The block then ends
    // and destroys the sheet before the draw.
    sheet->setPixel(0, 0, Magenta);
  }
  own.draw(target.canvas(), 0, 0, 0);
  EXPECT_EQ(rowsOf(target)[0], "abc..");
}

// A sheet shorter than the entries: the rows it lacks are transparent.
TEST(ImageListShortSheet, MissingRowsAreTransparent) {
  TCustomImageList list(2, 3);
  TBitmap sheet(2, 1), target(2, 3);
  sheet.setPixel(0, 0, 0x111111);
  sheet.setPixel(1, 0, 0x222222);
  list.addMasked(sheet, clMagenta);
  list.draw(target.canvas(), 0, 0, 0);
  EXPECT_EQ(target.pixelAt(1, 0), 0x222222u);
  EXPECT_EQ(target.pixelAt(1, 2), 0u);
}

// The play tick draws hundreds of chips; none of them may allocate.
TEST(ImageListAllocation, DrawingAChipAllocatesNothing) {
  TCustomImageList list(32, 24);
  TBitmap sheet(32 * 16, 24), frame(512, 432);
  // Every third pixel is a hole, so each row switches between drawn and skipped pixels all the way
  // along.
  for (int x = 0; x < sheet.width(); ++x)
    for (int y = 0; y < 24; ++y) sheet.setPixel(x, y, (x + y) % 3 ? 0x336699 : Magenta);
  list.addMasked(sheet, clMagenta);
  // The probe starts only after the list and pictures are built, since those may allocate.
  AllocationProbe probe;
  // x runs from -20 to 519 and y from -20 to 439 on a 512 x 432 frame, so the draws include whole,
  // clipped and wholly outside chips, from all 16 entries.
  for (int i = 0; i < 1000; ++i) list.draw(frame.canvas(), (i * 37) % 540 - 20, (i * 11) % 460 - 20, i % 16);
  EXPECT_EQ(probe.allocations(), 0u);
}
}  // namespace
