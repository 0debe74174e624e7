#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/picture/DeferredFrame.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/PictureMirror.h"

// A frame composed from kept stamps must be, after every tick, exactly the ground with every
// draw of that tick done on it in order: what the plain way (copy the ground, draw everything)
// makes. Ticks repeat most of the last tick's draws, so most of them are kept and paired.
namespace {
constexpr int W = 96, H = 80;

std::string firstDifference(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) return "first difference at " + std::to_string(x) + "," + std::to_string(y);
  return {};
}

void paint(TBitmap& b, Pixel seed) {
  Pixel* p = b.pixels();
  for (int i = 0; i < b.width() * b.height(); ++i) p[i] = (seed + static_cast<Pixel>(i) * 2654435761u) & 0xFFFFFF;
}

// Three 16 x 16 chips with transparent holes.
struct Chips {
  TCustomImageList list{16, 16};
  Chips() {
    TBitmap sheet(48, 16);
    paint(sheet, 11);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 48; ++x)
        if ((x * 7 + y * 3) % 5 == 0) sheet.setPixel(x, y, 0xFF00FF);
    list.addMasked(sheet, static_cast<TColor>(0xFF00FF));
  }
};

struct Draw {
  enum Kind { Chip, Fill, Copy, Line, Pixel_ } kind;
  int a, b, c, d;  // chip: index, x, y; fill and copy: rectangle; line: ends
  TColor color;
};

// Draws as a tick does, on whatever picture it is given.
void perform(const Draw& d, TBitmap& target, const Chips& chips, TBitmap& text) {
  TCanvas& c = target.canvas();
  switch (d.kind) {
    case Draw::Chip: chips.list.draw(c, d.b, d.c, d.a); break;
    case Draw::Fill:
      c.brushColor = d.color;
      c.fillRect(TRect{d.a, d.b, d.c, d.d});
      break;
    case Draw::Copy:
      c.copyRect(TRect{d.a, d.b, d.a + 20, d.b + 12}, text.canvas(), TRect{d.c, d.d, d.c + 20, d.d + 12});
      // The source changes at once, as a reused picture would: the copy must keep what it saw.
      text.setPixel(d.c % text.width(), d.d % text.height(), d.color);
      break;
    case Draw::Line:
      c.penColor = d.color;
      c.moveTo(d.a, d.b);
      c.lineTo(d.c, d.d);
      break;
    case Draw::Pixel_: target.setPixel(d.a, d.b, d.color); break;
  }
}

Draw randomDraw(std::mt19937& random) {
  auto coord = [&](int size) { return static_cast<int>(random() % (size + 30)) - 15; };
  const TColor color = static_cast<TColor>(random() & 0xFFFFFF);
  switch (random() % 10) {
    case 0: {
      const int x = coord(W), y = coord(H);
      return {Draw::Fill, x, y, x + static_cast<int>(random() % 30), y + static_cast<int>(random() % 30), color};
    }
    case 1: return {Draw::Copy, coord(W), coord(H), static_cast<int>(random() % 20), static_cast<int>(random() % 10), color};
    default: return {Draw::Chip, static_cast<int>(random() % 4), coord(W), coord(H), 0, color};
  }
}

TEST(DeferredFrame, EveryTickIsTheGroundWithTheTicksDrawsOnIt) {
  std::mt19937 random(5);
  Chips chips;
  TBitmap ground(W, H), frame(W, H), shown(W, H), reference(W, H), text(40, 22), referenceText(40, 22);
  ground.keepChangeLog();
  frame.keepChangeLog();
  shown.keepChangeLog();
  paint(ground, 3);
  paint(text, 9);
  paint(referenceText, 9);
  DeferredFrame composer;
  PictureMirror toShown{PictureMirror::Rows::wholeAreas};
  std::vector<Draw> draws;
  int kept = 0;
  for (int tick = 0; tick < 600; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    // Most draws stay; some move, change, come or go, in the middle of the order too.
    for (Draw& d : draws) {
      const unsigned change = random() % 12;
      if (change < 2) d = randomDraw(random);
      if (change == 2 && d.kind == Draw::Chip) d.a = (d.a + 1) % 4;  // another picture in the same place
      if (change == 3) d.color ^= 0x010101;                           // a fill of another colour
    }
    // Two draws that trade places in the order: where they overlap, the other one is on top.
    if (draws.size() >= 2 && random() % 4 == 0) {
      const std::size_t i = random() % (draws.size() - 1);
      std::swap(draws[i], draws[i + 1]);
    }
    if (random() % 3 == 0) draws.insert(draws.begin() + random() % (draws.size() + 1), randomDraw(random));
    if (!draws.empty() && random() % 3 == 0) draws.erase(draws.begin() + random() % draws.size());
    std::vector<Draw> tickDraws = draws;
    // Now and then a write that is no stamp, somewhere in the tick.
    if (random() % 12 == 0) {
      const TColor color = static_cast<TColor>(random() & 0xFFFFFF);
      const Draw odd = random() % 2 ? Draw{Draw::Line, int(random() % W), int(random() % H), int(random() % W), int(random() % H), color}
                                    : Draw{Draw::Pixel_, int(random() % W), int(random() % H), 0, 0, color};
      tickDraws.insert(tickDraws.begin() + random() % (tickDraws.size() + 1), odd);
    }
    // Now and then the ground changes, or the frame is drawn on between ticks.
    if (random() % 20 == 0) ground.canvas().brushColor = static_cast<TColor>(random() & 0xFFFFFF),
                            ground.canvas().fillRect(TRect{int(random() % W), int(random() % H), W, H});
    if (random() % 25 == 0) frame.setPixel(int(random() % W), int(random() % H), 0x123456);

    composer.begin(frame, ground);
    for (const Draw& d : tickDraws) perform(d, frame, chips, text);
    composer.end();
    kept += composer.lastWasKept();

    reference.canvas().draw(0, 0, ground);
    for (const Draw& d : tickDraws) perform(d, reference, chips, referenceText);
    ASSERT_EQ(firstDifference(frame, reference), "");
    toShown.update(shown, frame);
    ASSERT_EQ(firstDifference(shown, frame), "");
  }
  EXPECT_GT(kept, 400) << "ticks are seldom kept as stamps";
}

// A tick drawn as the last one notes nothing: there is nothing to copy on, and the window has
// nothing to redraw. One chip moved notes its old and its new place only. Neither allocates.
TEST(DeferredFrame, NotesOnlyWhereTheDrawingChanged) {
  Chips chips;
  TBitmap ground(W, H), frame(W, H);
  ground.keepChangeLog();
  frame.keepChangeLog();
  paint(ground, 3);
  DeferredFrame composer;
  auto tick = [&](int chipX) {
    composer.begin(frame, ground);
    chips.list.draw(frame.canvas(), 4, 4, 0);
    chips.list.draw(frame.canvas(), chipX, 40, 1);
    frame.canvas().brushColor = clYellow;
    frame.canvas().fillRect(TRect{0, 70, W, H});
    composer.end();
  };
  tick(40);
  tick(40);
  const std::size_t before = allocationCount();
  const std::uint64_t mark = frame.changeLog()->written();
  tick(40);
  EXPECT_TRUE(composer.lastWasKept());
  EXPECT_EQ(frame.changeLog()->written(), mark) << "an unchanged tick noted something";
  tick(48);
  EXPECT_TRUE(composer.lastWasKept());
  EXPECT_EQ(allocationCount(), before);
  ChangedBlocks noted;
  noted.reset(W, H);
  ASSERT_TRUE(noted.addSince(*frame.changeLog(), mark));
  int pixels = 0;
  noted.forEachArea([&](const TRect& r) {
    pixels += r.width() * r.height();
    EXPECT_GE(r.top, 32);
    EXPECT_LE(r.bottom, 64);
  });
  EXPECT_LE(pixels, 32 * 24) << "more than the chip's old and new place was redrawn";
}
}  // namespace
