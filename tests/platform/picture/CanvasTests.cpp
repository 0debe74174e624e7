/*
 * Checks colour conversion, picture sizing, and the fills, lines and copies of a canvas, on
 * pictures only a few pixels across. Each test draws through a picture's canvas and then compares
 * either the whole picture, turned into rows of characters, or single pixels. Brush colour, pen
 * colour and pen position stay in the canvas between calls, so a test sets them before the drawing
 * that uses them. Lines and clipped copies are driven by tables of cases.
 */
#include <gtest/gtest.h>

#include "platform/picture/Bitmap.h"

namespace {
constexpr Pixel Black = 0x000000;
constexpr Pixel Red = 0xFF0000;  // as a pixel (0x00RRGGBB)
constexpr TColor RedColor = 0x0000FF;  // the same as the game writes it (0x00BBGGRR)

// The picture as rows of characters: '.' for black, '#' for anything else.
std::vector<std::string> rowsOf(const TBitmap& b) {
  // The colour itself is lost here, so a test that cares which colour was drawn must also ask
  // pixelAt.
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string r;
    for (int x = 0; x < b.width(); ++x) r += b.pixelAt(x, y) == Black ? '.' : '#';
    rows.push_back(r);
  }
  return rows;
}

using Rows = std::vector<std::string>;

TEST(Colour, GameColoursBecomePixelsWithRedAndBlueSwapped) {
  EXPECT_EQ(pixelFromColor(RedColor), Red);
  // Three different bytes show that the outer two trade places while green, 0x3F, stays in the
  // middle.
  EXPECT_EQ(pixelFromColor(0x633F0C), 0x0C3F63u);
  EXPECT_EQ(colorFromPixel(0x0C3F63), 0x633F0Cu);
  EXPECT_EQ(pixelFromColor(clMagenta), 0xFF00FFu);
}

TEST(BitmapSize, NewPicturesAreBlackAndResizeClears) {
  TBitmap b(3, 2);
  // (1, 1) lies inside both the old and the new size, so a resize that kept the old contents would
  // show it.
  b.setPixel(1, 1, Red);
  b.setSize(4, 4);
  EXPECT_EQ(rowsOf(b), (Rows{"....", "....", "....", "...."}));
  b.setSize(-1, 5);
  EXPECT_EQ(b.width(), 0);
}

TEST(FillRect, UsesBrushColourAndClipsToThePicture) {
  TBitmap b(4, 3);
  b.canvas().brushColor = RedColor;
  // Right and bottom are exclusive: clipped to 4 x 3 this leaves columns 0 and 1 of rows 1 and 2.
  b.canvas().fillRect(TRect{-2, 1, 2, 10});
  EXPECT_EQ(rowsOf(b), (Rows{"....", "##..", "##.."}));
  EXPECT_EQ(b.pixelAt(0, 1), Red);
  b.canvas().fillRect(TRect{3, 0, 3, 3});  // empty
  b.canvas().fillRect(TRect{5, 0, 9, 3});  // outside
  EXPECT_EQ(rowsOf(b), (Rows{"....", "##..", "##.."}));
}

struct LineCase {
  int x0, y0, x1, y1;
  Rows expected;
};

class LineTo : public ::testing::TestWithParam<LineCase> {};

// The end point is never drawn.
TEST_P(LineTo, DrawsFromPenExcludingEndPoint) {
  const LineCase& c = GetParam();
  TBitmap b(5, 4);
  b.canvas().penColor = clWhite;
  b.canvas().moveTo(c.x0, c.y0);
  b.canvas().lineTo(c.x1, c.y1);
  EXPECT_EQ(rowsOf(b), c.expected);
}

// In the last case x is the long axis, so each column from 0 to 3 gets one pixel. The exact
// heights are 3, 2.5, 2 and 1.5, and the expected rows 3, 2, 2, 1 fix that a half goes towards the
// end point. A change to the rounding shows up only here.
INSTANTIATE_TEST_SUITE_P(Cases, LineTo,
                         ::testing::Values(LineCase{0, 1, 4, 1, {".....", "####.", ".....", "....."}},
                                           LineCase{4, 1, 0, 1, {".....", ".####", ".....", "....."}},
                                           LineCase{2, 0, 2, 3, {"..#..", "..#..", "..#..", "....."}},
                                           LineCase{0, 0, 3, 3, {"#....", ".#...", "..#..", "....."}},
                                           LineCase{1, 1, 1, 1, {".....", ".....", ".....", "....."}},
                                           // Partly outside: only the inside part shows.
                                           LineCase{-2, 2, 3, 2, {".....", ".....", "###..", "....."}},
                                           LineCase{0, 3, 4, 1, {".....", "...#.", ".##..", "#...."}}));

TEST(LineToPen, NextLineStartsAtTheLastEndPoint) {
  TBitmap b(4, 4);
  b.canvas().penColor = clWhite;
  b.canvas().moveTo(0, 0);
  b.canvas().lineTo(3, 0);
  // The first line leaves (3, 0) out, and this one draws it as its start. The last end point, (0,
  // 3), has no following line and stays black.
  b.canvas().lineTo(3, 3);
  b.canvas().lineTo(0, 3);
  EXPECT_EQ(rowsOf(b), (Rows{"####", "...#", "...#", ".###"}));
}

// A picture with a distinct value in every pixel, so any shifted copy shows.
void numbered(TBitmap& b) {
  // The row goes into the red byte and the column into the blue one, both counted from 1: (0, 0)
  // is 0x010001 and (2, 1) is 0x020003. No pixel is Black, which lets a test tell a copied pixel
  // from an untouched one.
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, static_cast<Pixel>(0x010000 * (y + 1) + x + 1));
}

TEST(CopyRect, CopiesTheRectangleOpaquely) {
  TBitmap src(4, 4), dst(4, 4);
  numbered(src);
  dst.canvas().copyRect(TRect{0, 0, 2, 2}, src.canvas(), TRect{1, 2, 3, 4});
  EXPECT_EQ(dst.pixelAt(0, 0), src.pixelAt(1, 2));
  EXPECT_EQ(dst.pixelAt(1, 1), src.pixelAt(2, 3));
  EXPECT_EQ(dst.pixelAt(2, 0), Black);
}

struct ClipCase {
  const char* what;
  TRect dst, srcRect;
  int copied;  // pixels that changed
  int dx, dy, sx, sy;  // one pixel that must have come across: dst(dx, dy) == src(sx, sy)
};

class CopyRectClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CopyRectClip, CopiesOnlyWhatLiesInBothPictures) {
  const ClipCase& c = GetParam();
  TBitmap src(4, 3), dst(5, 5);
  numbered(src);
  dst.canvas().copyRect(c.dst, src.canvas(), c.srcRect);
  // The target starts black and no source pixel is, so pixels that are not black are exactly the
  // copied ones.
  int changed = 0;
  for (int y = 0; y < dst.height(); ++y)
    for (int x = 0; x < dst.width(); ++x) changed += dst.pixelAt(x, y) != Black;
  EXPECT_EQ(changed, c.copied) << c.what;
  // With nothing copied the coordinates in the case are only zeros, and comparing them would fail:
  // the target is black there, the source is not.
  if (c.copied) {
    EXPECT_EQ(dst.pixelAt(c.dx, c.dy), src.pixelAt(c.sx, c.sy)) << c.what;
  }
}

// Clipping one side must move the other by the same amount. With the target at -1, its column 0
// takes source column 1, and 2 columns by 2 rows give 4 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRectClip,
    ::testing::Values(ClipCase{"inside", {1, 1, 3, 3}, {0, 0, 2, 2}, 4, 1, 1, 0, 0},
                      ClipCase{"target off the left", {-1, 0, 2, 2}, {0, 0, 3, 2}, 4, 0, 0, 1, 0},
                      ClipCase{"target off the bottom right", {4, 4, 7, 7}, {0, 0, 3, 3}, 1, 4, 4, 0, 0},
                      ClipCase{"source off the left top", {0, 0, 3, 3}, {-1, -1, 2, 2}, 4, 1, 1, 0, 0},
                      ClipCase{"source beyond its right edge", {0, 0, 4, 1}, {2, 0, 6, 1}, 2, 1, 0, 3, 0},
                      ClipCase{"wholly outside", {10, 10, 12, 12}, {0, 0, 2, 2}, 0, 0, 0, 0, 0},
                      ClipCase{"source wholly outside", {0, 0, 2, 2}, {8, 8, 10, 10}, 0, 0, 0, 0, 0},
                      ClipCase{"empty", {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0, 0}));

TEST(CopyRectSamePicture, OverlappingCopyKeepsTheSource) {
  TBitmap b(1, 4), expect(1, 4);
  numbered(b);
  numbered(expect);
  // Each row moves down by one. Copying from the top would overwrite row 1 before it is read and
  // spread row 0 over the whole picture.
  b.canvas().copyRect(TRect{0, 1, 1, 4}, b.canvas(), TRect{0, 0, 1, 3});
  EXPECT_EQ(b.pixelAt(0, 1), expect.pixelAt(0, 0));
  EXPECT_EQ(b.pixelAt(0, 2), expect.pixelAt(0, 1));
  EXPECT_EQ(b.pixelAt(0, 3), expect.pixelAt(0, 2));
}

TEST(DrawPicture, DrawsWholePictureOpaqueAndClipped) {
  TBitmap pic(2, 2), b(3, 3);
  numbered(pic);
  // Only the lower left pixel lands inside: row 0 falls at y = -1 and column 1 at x = 3.
  b.canvas().draw(2, -1, pic);
  EXPECT_EQ(b.pixelAt(2, 0), pic.pixelAt(0, 1));
  EXPECT_EQ(b.pixelAt(1, 0), Black);
  EXPECT_EQ(b.pixelAt(2, 1), Black);
}
}  // namespace
