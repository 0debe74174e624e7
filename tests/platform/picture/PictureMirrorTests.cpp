#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "platform/picture/ChangedBlocks.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/PictureMirror.h"

// A copy kept up to date from change logs must always end equal to its source, whatever was
// drawn on either side, and must fall back to a whole copy whenever the logs cannot tell.
namespace {
constexpr int W = 64, H = 48;

std::string firstDifference(const TBitmap& a, const TBitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) return "first difference at " + std::to_string(x) + "," + std::to_string(y);
  return {};
}

// Paints every pixel differently, so a copy of the wrong place shows.
void paintGradient(TBitmap& b, Pixel seed) {
  Pixel* p = b.pixels();
  for (int i = 0; i < b.width() * b.height(); ++i) p[i] = (seed + static_cast<Pixel>(i) * 2654435761u) & 0xFFFFFF;
}

// A chip of 8 x 8 with a transparent hole, for masked draws that leave part of the target.
struct Chips {
  TCustomImageList list{8, 8};
  Chips() {
    TBitmap sheet(16, 8);
    paintGradient(sheet, 7);
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) sheet.setPixel(x, y, 0xFF00FF);
    list.addMasked(sheet, static_cast<TColor>(0xFF00FF));
  }
};

// One random drawing operation of any kind the canvas, image lists and pixels offer, sometimes
// reaching past the picture's edges.
void drawSomething(TBitmap& b, std::mt19937& random, const Chips& chips, const TBitmap& other) {
  auto coord = [&](int size) { return static_cast<int>(random() % (size + 20)) - 10; };
  TCanvas& c = b.canvas();
  c.brushColor = static_cast<TColor>(random() & 0xFFFFFF);
  c.penColor = static_cast<TColor>(random() & 0xFFFFFF);
  switch (random() % 6) {
    case 0: {
      const int x = coord(W), y = coord(H);
      c.fillRect(TRect{x, y, x + static_cast<int>(random() % 20), y + static_cast<int>(random() % 20)});
      break;
    }
    case 1:
      c.moveTo(coord(W), coord(H));
      c.lineTo(coord(W), coord(H));
      break;
    case 2: {
      const int x = coord(W), y = coord(H), sx = coord(W), sy = coord(H);
      c.copyRect(TRect{x, y, x + 12, y + 9}, other.canvas(), TRect{sx, sy, sx + 12, sy + 9});
      break;
    }
    case 3:
      chips.list.draw(c, coord(W), coord(H), static_cast<int>(random() % 2));
      break;
    case 4:
      b.setPixel(static_cast<int>(random() % W), static_cast<int>(random() % H), random() & 0xFFFFFF);
      break;
    default: {
      // Within one picture, overlapping.
      const int x = coord(W), y = coord(H);
      c.copyRect(TRect{x, y, x + 10, y + 10}, c, TRect{x + 3, y + 2, x + 13, y + 12});
      break;
    }
  }
}

struct Pictures {
  TBitmap source{W, H}, copy{W, H}, other{W, H};
  Pictures() {
    source.keepChangeLog();
    copy.keepChangeLog();
    paintGradient(source, 1);
    paintGradient(copy, 2);
    paintGradient(other, 3);
  }
};

// The two ways the game uses a mirror, run long with random drawing: the source drawn on
// (the frame copied to the screen picture), and the copy drawn on (the frame restored from the
// ground each tick). Both sides at once as well.
struct DrawCase {
  const char* name;
  bool drawOnSource, drawOnCopy;
};

class PictureMirrorDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PictureMirrorDrawing, TheCopyEndsEqualToTheSourceAfterEveryUpdate) {
  const DrawCase& c = GetParam();
  Pictures p;
  Chips chips;
  PictureMirror mirror;
  std::mt19937 random(12345);
  mirror.update(p.copy, p.source);
  EXPECT_TRUE(mirror.lastWasWhole()) << "a first update knows nothing of the copy";
  ASSERT_EQ(firstDifference(p.copy, p.source), "");
  int partial = 0;
  for (int round = 0; round < 400; ++round) {
    const int draws = static_cast<int>(random() % 6);
    for (int i = 0; i < draws; ++i) {
      if (c.drawOnSource) drawSomething(p.source, random, chips, p.other);
      if (c.drawOnCopy) drawSomething(p.copy, random, chips, p.other);
    }
    mirror.update(p.copy, p.source);
    partial += mirror.lastWasWhole() ? 0 : 1;
    ASSERT_EQ(firstDifference(p.copy, p.source), "") << "round " << round;
  }
  EXPECT_EQ(partial, 400) << "every later update copies only the changes";
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureMirrorDrawing,
                         ::testing::Values(DrawCase{"sourceDrawnOn", true, false}, DrawCase{"copyDrawnOn", false, true},
                                           DrawCase{"bothDrawnOn", true, true}),
                         [](const ::testing::TestParamInfo<DrawCase>& c) { return std::string(c.param.name); });

// What the logs cannot vouch for is copied whole, and the result is still exact.
TEST(PictureMirror, CopiesEverythingWhenTheLogsCannotTell) {
  Pictures p;
  PictureMirror mirror;
  mirror.update(p.copy, p.source);

  // More writes than a log holds.
  for (int i = 0; i <= ChangeLog::Capacity; ++i) p.source.setPixel(i % W, (i / W) % H, static_cast<Pixel>(i));
  mirror.update(p.copy, p.source);
  EXPECT_TRUE(mirror.lastWasWhole()) << "a log overrun";
  EXPECT_EQ(firstDifference(p.copy, p.source), "");

  // Another source, even one of the same size.
  TBitmap another(W, H);
  another.keepChangeLog();
  paintGradient(another, 9);
  mirror.update(p.copy, another);
  EXPECT_TRUE(mirror.lastWasWhole()) << "another source";
  EXPECT_EQ(firstDifference(p.copy, another), "");
  mirror.update(p.copy, p.source);
  EXPECT_TRUE(mirror.lastWasWhole()) << "back to the first source";
  EXPECT_EQ(firstDifference(p.copy, p.source), "");

  // A source of another size: the copy takes its size.
  p.source.setSize(W / 2, H + 3);
  paintGradient(p.source, 4);
  mirror.update(p.copy, p.source);
  EXPECT_TRUE(mirror.lastWasWhole()) << "a new size";
  EXPECT_EQ(firstDifference(p.copy, p.source), "");

  // A source without a log: nothing tells what changed, so every update copies it all.
  p.other.setPixel(3, 3, 0x123456);
  mirror.update(p.copy, p.other);
  p.other.setPixel(4, 4, 0x654321);
  mirror.update(p.copy, p.other);
  EXPECT_TRUE(mirror.lastWasWhole()) << "a source without a log";
  EXPECT_EQ(firstDifference(p.copy, p.other), "");
}

// The play tick's copies run every 50 ms: after the first update they allocate nothing.
TEST(PictureMirror, UpdatesAllocateNothingAfterTheFirst) {
  Pictures p;
  Chips chips;
  PictureMirror mirror;
  std::mt19937 random(7);
  mirror.update(p.copy, p.source);
  AllocationProbe probe;
  for (int i = 0; i < 50; ++i) {
    drawSomething(p.source, random, chips, p.other);
    drawSomething(p.copy, random, chips, p.other);
    mirror.update(p.copy, p.source);
  }
  EXPECT_EQ(probe.allocations(), 0u);
}

// Writes are gathered on a grid of 8 x 8 blocks (a 512-pixel picture) and come back as areas
// that never overlap: runs of blocks, joined downwards while the rows of blocks match.
TEST(ChangedBlocks, GathersWritesIntoAreasOfWholeBlocks) {
  ChangedBlocks blocks;
  blocks.reset(512, 44);
  EXPECT_TRUE(blocks.empty());
  blocks.add(TRect{2, 1, 5, 3});
  blocks.add(TRect{8, 2, 12, 4});       // the next block: one run with the first
  blocks.add(TRect{3, 2, 4, 3});        // inside what is marked: nothing more
  blocks.add(TRect{0, 8, 512, 9});      // a whole row of blocks
  blocks.add(TRect{500, 20, 600, 21});  // clipped on the right
  blocks.add(TRect{100, 30, 104, 60});  // three rows of blocks alike, clipped at the bottom
  blocks.add(TRect{-4, -2, 1, 0});      // wholly above: nothing
  blocks.add(TRect{30, 5, 30, 6});      // empty: nothing
  std::string seen;
  blocks.forEachArea([&](const TRect& r) {
    seen += std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + " ";
  });
  EXPECT_EQ(seen, "0,0,16,8 0,8,512,16 496,16,512,24 96,24,104,44 ");
  blocks.reset(512, 44);
  EXPECT_TRUE(blocks.empty()) << "a reset forgets everything";
}

// A picture narrower than 64 pixels has one-pixel blocks; a wider one, blocks wide enough
// that 64 cover it.
TEST(ChangedBlocks, BlockWidthFollowsThePictureWidth) {
  struct Case {
    int width;
    TRect written, area;
  };
  for (const Case& c : {Case{20, {5, 0, 6, 1}, {5, 0, 6, 1}}, Case{100, {5, 0, 6, 1}, {4, 0, 6, 1}},
                        Case{1024, {17, 3, 18, 4}, {16, 0, 32, 8}}}) {
    ChangedBlocks blocks;
    blocks.reset(c.width, 1 + (c.width == 1024 ? 10 : 0));
    blocks.add(c.written);
    TRect got{};
    blocks.forEachArea([&](const TRect& r) { got = r; });
    EXPECT_EQ(got.left, c.area.left) << c.width;
    EXPECT_EQ(got.right, c.area.right) << c.width;
    EXPECT_EQ(got.top, c.area.top) << c.width;
    EXPECT_EQ(got.bottom, c.area.bottom) << c.width;
  }
}
}  // namespace
