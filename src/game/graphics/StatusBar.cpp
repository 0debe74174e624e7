/*
 * Loads the heart and digit pictures once, then paints labels, score, hearts and seconds at fixed
 * places on each call. The brush and font are set on the target's canvas before any text and stay
 * set afterwards.
 */
#include "game/graphics/StatusBar.h"

#include <cstdio>
#include <string>

#include "game/graphics/KLoadBitmap.h"

namespace {
constexpr TColor BandColor = 0x633F0C;
constexpr int TextHeight = 20;
constexpr int HeartX = 80, HeartY = 407, HeartStep = 16;
constexpr int DigitX = 220, DigitY = 398, DigitStep = 24;
}  // namespace

ZelkStatusBar::ZelkStatusBar() {
  TBitmap heart;
  heart.loadFromFile(".\\bmp\\heart.bmp");
  hearts.addMasked(heart, clMagenta);

  KLoadBitmap font(".\\bmp\\TimeFont.bmp", 24, 27);
  // Digits are added in order, so a digit's value is also its index in the list.
  for (int d = 0; d < 10; ++d) digits.addMasked(*font.cutCell(d, 0), clMagenta);
}

void ZelkStatusBar::drawValues(TBitmap* target, std::int32_t life, std::int32_t score, std::int32_t elapsedMs) {
  if (!target) return;
  TCanvas& canvas = target->canvas();
  canvas.brushColor = BandColor;
  canvas.font.name = "ＭＳ ゴシック";
  canvas.font.height = TextHeight;
  canvas.font.color = clWhite;
  canvas.textOut(32, 404, "LIFE");
  canvas.textOut(345, 404, "Score");

  // Short enough for the string's own buffer: no allocation per frame.
  char text[16];
  // Pads to five digits: 42 becomes 00042.
  std::snprintf(text, sizeof text, "%.5d", static_cast<int>(score));
  canvas.textOut(403, 403, text);

  // Zero or negative life draws no heart.
  for (int i = 0; i < life; ++i) hearts.draw(canvas, HeartX + HeartStep * i, HeartY, 0);

  // Only the last three digits of the whole seconds show.
  std::int32_t seconds = elapsedMs / 1000;
  // Fills from the right: 75 seconds puts 5 at x 268, 7 at 244 and 0 at 220.
  for (int n = 2; n >= 0; --n) {
    digits.draw(canvas, DigitX + DigitStep * n, DigitY, seconds % 10);
    seconds /= 10;
  }
}
