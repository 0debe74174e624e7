#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "platform/picture/Bitmap.h"

namespace {
constexpr Pixel Ground = 0x00FF00;

struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, changed = 0, inkPixels = 0;
};

// Where the text changed the picture, and how many pixels show the text colour's ink.
Extent changedArea(const TBitmap& b, Pixel box) {
  Extent e;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      Pixel p = b.pixelAt(x, y);
      if (p == Ground) continue;
      ++e.changed;
      if (p != box) ++e.inkPixels;
      e.left = std::min(e.left, x);
      e.top = std::min(e.top, y);
      e.right = std::max(e.right, x + 1);
      e.bottom = std::max(e.bottom, y + 1);
    }
  return e;
}

class TextOut : public ::testing::Test {
 protected:
  void SetUp() override {
    pic.canvas().brushColor = colorFromPixel(Ground);
    pic.canvas().fillRect(TRect{0, 0, pic.width(), pic.height()});
  }
  TBitmap pic{200, 60};
};

// Fonts differ between systems, so this checks the shape of the result, not its pixels:
// a solid box of the brush colour at (x, y) about as high as asked, with ink inside it.
TEST_F(TextOut, DrawsInkOnAnOpaqueBoxAtThePosition) {
  TCanvas& c = pic.canvas();
  c.font.name = "ＭＳ ゴシック";
  c.font.height = 16;
  c.font.color = clWhite;
  c.brushColor = clBlack;
  c.textOut(10, 20, "Score");
  Extent e = changedArea(pic, 0x000000);
  ASSERT_GT(e.changed, 0) << "nothing drawn";
  EXPECT_EQ(e.left, 10);
  EXPECT_EQ(e.top, 20);
  EXPECT_GE(e.bottom - e.top, 14);
  EXPECT_LE(e.bottom - e.top, 18);
  EXPECT_GT(e.right - e.left, 20);
  // Opaque: every pixel inside the box was repainted.
  EXPECT_EQ(e.changed, (e.right - e.left) * (e.bottom - e.top));
  EXPECT_GT(e.inkPixels, 10) << "no glyphs in the box";
}

TEST_F(TextOut, JapaneseTextAndClippingAtTheEdge) {
  TCanvas& c = pic.canvas();
  c.font.height = 12;
  c.font.color = clYellow;
  c.brushColor = clBlack;
  c.textOut(-5, 55, "F9 BACK GROUND CLOSE　エラー");
  Extent e = changedArea(pic, 0x000000);
  EXPECT_GT(e.changed, 0);
  EXPECT_EQ(e.left, 0);
  EXPECT_EQ(e.bottom, 60);
}

TEST_F(TextOut, EmptyTextDrawsNothing) {
  pic.canvas().textOut(0, 0, "");
  EXPECT_EQ(changedArea(pic, 0).changed, 0);
}

// The play tick redraws its status texts every 50 ms; a repeat must come from the cache.
TEST_F(TextOut, RedrawingTheSameTextAllocatesNothing) {
  TCanvas& c = pic.canvas();
  c.font.height = 12;
  c.font.color = clWhite;
  c.brushColor = 0x633F0C;
  const std::string score = "00012340";
  c.textOut(0, 0, "LIFE");
  c.textOut(0, 20, score);
  AllocationProbe probe;
  for (int i = 0; i < 100; ++i) {
    c.textOut(0, 0, "LIFE");
    c.textOut(0, 20, score);
  }
  EXPECT_EQ(probe.allocations(), 0u);
}
}  // namespace

#include "platform/text/FontFinder.h"
#include "platform/text/TextCache.h"

#include <filesystem>

namespace {
// The file behind any symbolic links (Debian reaches the IPA faces through alternatives).
std::string realFile(const std::string& path) {
  std::error_code ec;
  auto real = std::filesystem::canonical(path, ec);
  return ec ? path : real.filename().string();
}

bool hasIpaGothic() { return realFile(fontFileFor("IPAGothic")) == "ipag.ttf"; }

TEST(FontFinder, GameFacesMapToTheIpaFacesWithTheSameMetrics) {
  EXPECT_EQ(preferredFamily("ＭＳ ゴシック"), "IPAGothic");
  EXPECT_EQ(preferredFamily("ＭＳ Ｐゴシック"), "IPAPGothic");
  if (!hasIpaGothic()) GTEST_SKIP() << "fonts-ipafont-gothic not installed";
  EXPECT_EQ(realFile(fontFileFor("ＭＳ ゴシック")), "ipag.ttf");
  EXPECT_EQ(realFile(fontFileFor("ＭＳ Ｐゴシック")), "ipagp.ttf");
}

TEST(FontFinder, UnknownFaceFallsBackToAnInstalledFont) {
  if (fontFileFor("monospace").empty()) GTEST_SKIP() << "no fonts at all";
  EXPECT_FALSE(fontFileFor("No Such Face Anywhere").empty());
}

// The status texts are laid out for a fixed-pitch face whose half-width glyphs are half the
// cell height wide, and whose box is exactly the asked height.
TEST(TextMetrics, GothicCellIsTheAskedHeightAndHalfWidthGlyphsHalfOfIt) {
  if (!hasIpaGothic()) GTEST_SKIP() << "fonts-ipafont-gothic not installed";
  for (int h : {12, 16, 24}) {
    TFont f;
    f.height = h;
    const TBitmap* b = textCache().find(f, clBlack, "Score 0123");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->height(), h);
    EXPECT_EQ(b->width(), 10 * h / 2) << "height " << h;
  }
}

TEST(TextCacheBound, KeepsAtMostItsCapacityAndStillDrawsEvictedTexts) {
  textCache().clear();
  TFont f;
  for (int i = 0; i < TextCache::Capacity + 20; ++i) textCache().find(f, clBlack, std::to_string(i));
  EXPECT_EQ(textCache().size(), TextCache::Capacity);
  const TBitmap* again = textCache().find(f, clBlack, "0");
  ASSERT_NE(again, nullptr);
  EXPECT_GT(again->width(), 0);
}
}  // namespace
