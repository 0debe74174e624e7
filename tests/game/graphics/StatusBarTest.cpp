/*
 * Draws the status bar into a frame and reads lives and seconds back from its pixels. The suite
 * writes a digit picture and a heart picture into a temporary folder once, and the fixture points
 * the global data folder there before it creates the bar, because the bar loads its pictures in
 * its constructor. Each digit has a colour of its own, so one sampled pixel is enough to recognise
 * it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/graphics/StatusBar.h"
#include "platform/files/GamePath.h"
#include "support/TestImages.h"

namespace {
// Digit d is a 24 x 27 block of colour DigitColor(d) with a magenta top-left pixel; the heart
// is a red 16 x 16 block, also with a magenta top-left pixel.
Pixel digitColor(int d) { return static_cast<Pixel>(0x101000 + d); }
constexpr Pixel HeartColor = 0xEE1010;
constexpr Pixel Background = 0x0C3F63;  // the band, as a pixel
const Pixel Magenta = pixelFromColor(clMagenta);

class StatusBarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("statusbar-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "bmp");
    TBitmap font(240, 27);
    // x / 24 is the digit and x % 24 the column inside it: x 24 to 47 belong to digit 1, and its
    // magenta pixel is at x 24.
    for (int y = 0; y < 27; ++y)
      for (int x = 0; x < 240; ++x) font.setPixel(x, y, (x % 24 == 0 && y == 0) ? Magenta : digitColor(x / 24));
    ASSERT_TRUE(writeBmpFile((folder / "bmp" / "TimeFont.bmp").string(), font));
    TBitmap heart(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) heart.setPixel(x, y, (x == 0 && y == 0) ? Magenta : HeartColor);
    ASSERT_TRUE(writeBmpFile((folder / "bmp" / "heart.bmp").string(), heart));
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

  void SetUp() override {
    // The data folder is global, so the old one is kept here and put back in TearDown; other tests
    // in the same program depend on it.
    previousFolder = dataFolder();
    setDataFolder(folder.string());
    bar = std::make_unique<ZelkStatusBar>();
    // The brush takes colour order, with red and blue swapped against pixel order: 0x633F0C comes
    // out as the pixel 0x0C3F63, which is Background.
    frame.canvas().brushColor = 0x633F0C;
    frame.canvas().fillRect({0, 0, 512, 432});
  }
  void TearDown() override { setDataFolder(previousFolder); }

  // The digit shown in place n (0 hundreds .. 2 ones), or -1.
  int digitAt(int n) const {
    // Places are 24 pixels apart from x 220. Sampling 5 pixels in avoids the transparent corner,
    // which would show whatever was there before.
    Pixel p = frame.pixelAt(220 + 24 * n + 5, 398 + 5);
    for (int d = 0; d < 10; ++d)
      if (p == digitColor(d)) return d;
    return -1;
  }
  // A place without a digit counts as -1, so an empty bar gives -111 and cannot pass for a real
  // time.
  int shownSeconds() const { return digitAt(0) * 100 + digitAt(1) * 10 + digitAt(2); }
  // Samples the middle of each 16-pixel place and stops at the first gap, so a heart standing
  // after a gap is not counted.
  int heartsShown() const {
    int n = 0;
    while (n < 20 && frame.pixelAt(80 + 16 * n + 8, 407 + 8) == HeartColor) ++n;
    return n;
  }

  static inline std::filesystem::path folder;
  std::string previousFolder;
  std::unique_ptr<ZelkStatusBar> bar;
  TBitmap frame{512, 432};
};
}  // namespace

TEST_F(StatusBarTest, ListsAreCutFromTheirPictures) {
  EXPECT_EQ(bar->hearts.count(), 1);
  EXPECT_EQ(bar->digits.count(), 10);
}

TEST_F(StatusBarTest, TimeShowsWholeSecondsInThreeDigits) {
  struct Case {
    std::int32_t ms;
    // Fractions of a second are dropped, and the seconds wrap at a thousand: 1234000 ms is 1234 s
    // and shows as 234.
    int shown;
  } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {59999, 59}, {999999, 999}, {1000000, 0}, {1234000, 234}};
  for (const Case& c : cases) {
    bar->drawValues(&frame, 3, 0, c.ms);
    EXPECT_EQ(shownSeconds(), c.shown) << c.ms << " ms";
  }
}

TEST_F(StatusBarTest, DigitsStandAtTheirPlacesWithTransparentCorners) {
  bar->drawValues(&frame, 0, 0, 123000);
  EXPECT_EQ(digitAt(0), 1);
  EXPECT_EQ(digitAt(1), 2);
  EXPECT_EQ(digitAt(2), 3);
  EXPECT_EQ(frame.pixelAt(220, 398), Background);  // magenta corner of the hundreds
  // The ones start at 220 + 2 * 24 = 268; this is the last pixel of their 24 x 27 block, and the
  // next line tests just right of it.
  EXPECT_EQ(frame.pixelAt(268 + 23, 398 + 26), digitColor(3));
  EXPECT_EQ(frame.pixelAt(268 + 24, 398 + 5), Background);
  EXPECT_EQ(frame.pixelAt(230, 398 + 27), Background);  // nothing below the digits
}

TEST_F(StatusBarTest, OneHeartPerLifeFromX80) {
  struct Case {
    int life, hearts;
  } cases[] = {{3, 3}, {1, 1}, {0, 0}, {-2, 0}, {5, 5}};
  for (const Case& c : cases) {
    // Fewer hearts do not erase earlier ones: without the refill, the case with one life would
    // still show three.
    frame.canvas().fillRect({0, 0, 512, 432});
    bar->drawValues(&frame, c.life, 0, 0);
    EXPECT_EQ(heartsShown(), c.hearts) << "life " << c.life;
  }
  frame.canvas().fillRect({0, 0, 512, 432});
  bar->drawValues(&frame, 3, 0, 0);
  for (int x : {80, 96, 112}) {
    EXPECT_EQ(frame.pixelAt(x, 407), Background) << x;  // the heart's transparent corner
    EXPECT_EQ(frame.pixelAt(x + 1, 407), HeartColor) << x;
    EXPECT_EQ(frame.pixelAt(x + 15, 407 + 15), HeartColor) << x;
  }
  // A fourth heart would start at 80 + 3 * 16 = 128.
  EXPECT_EQ(frame.pixelAt(128 + 1, 407 + 1), Background);
}

TEST(StatusBarFiles, MissingPictureIsThePlatformsError) {
  std::string previous = dataFolder();
  setDataFolder("/nonexistent-pimbrook-data");
  EXPECT_ANY_THROW(ZelkStatusBar());
  // There is no fixture here to restore the global folder, so the test does it itself.
  setDataFolder(previous);
}
