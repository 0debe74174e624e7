#include "Screens.h"

#include <cmath>

#include "Props.h"

namespace art {
namespace {

constexpr Rgb kBand = 0x0C3F63;  // the status band's dark blue
constexpr Rgb kInk = 0xFFF4D0, kShadow = 0x3A1A0A;

const std::vector<Image>& chipsOf(const ScreenArt& a, int list) { return a.lists[static_cast<std::size_t>(list)].chips; }

// Both indexes are unchecked, so list and n must exist. Enlarged chips are painted pixel by pixel
// as squares, with magenta skipped, and the loop bounds require a chip of 32 × 48.
void chip(Image& img, const ScreenArt& a, int list, int n, int x, int y, int scale = 1) {
  const Image& c = chipsOf(a, list)[static_cast<std::size_t>(n)];
  if (scale == 1) {
    img.blit(c, x, y);
    return;
  }
  for (int py = 0; py < 48; ++py)
    for (int px = 0; px < 32; ++px)
      if (c.at(px, py) != kMagenta) img.rect(x + px * scale, y + py * scale, scale, scale, c.at(px, py));
}

// An office floor seen like the play field: a wall of windows at the back, carpet, furniture rows.
void officeRoom(Image& img, const ScreenArt& a, bool night, int floorVariant) {
  // Floor art fills just the lower 24 rows of a 48-row chip, so rows step by 24 and start 24
  // higher: the chip for cy = 0 sits at y = -24 and its carpet begins at y = 0.
  for (int cy = 0; cy < 19; ++cy)
    for (int cx = 0; cx < 16; ++cx) chip(img, a, 1, floorVariant, cx * 32, cy * 24 - 24);
  for (int cx = 0; cx < 16; ++cx) {
    chip(img, a, 2, 2 | 8 | 4, cx * 32, -24);  // a run of wall tops
    // Every four columns hold one window (column 1), one clock (column 3) and two plain wall
    // pieces; 10 is the wall mask for neighbours east and west.
    int v = cx % 4 == 1 ? (night ? 32 : 31) : cx % 4 == 3 ? 47 : 10;
    chip(img, a, 2, v, cx * 32, 0);
  }
}

void darkPanel(Image& img, int x, int y, int w, int h) {
  // The border lies outside the given rectangle, three pixels on each side, so callers must leave
  // room for it.
  img.rect(x - 3, y - 3, w + 6, h + 6, 0x806030);
  img.rect(x - 1, y - 1, w + 2, h + 2, 0x302010);
  img.rect(x, y, w, h, 0x101018);
}

void bigTitle(Image& img, const ScreenArt& a, const std::string& text, int y, int scale, Rgb ink, Rgb rim) {
  int x = 256 - a.font.width(text, scale) / 2;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) a.font.draw(img, x + dx, y + dy, text, scale, rim);
  // Drawn after the rim and before the ink, so the shadow darkens the rim but never the letters.
  a.font.draw(img, x + scale / 2 + 2, y + scale / 2 + 2, text, scale, kShadow);
  a.font.draw(img, x, y, text, scale, ink);
  // A lighter top edge on every letter.
  Image probe(img.width(), img.height(), 0);
  // The probe marks letter pixels with 1 on a 0 ground, so the picture behind can't be mistaken
  // for ink of the same colour. The loop then lightens the top scale / 3 rows of every font cell:
  // at scale 9, the first three of each nine.
  a.font.draw(probe, x, y, text, scale, 1);
  for (int py = 0; py < img.height(); ++py)
    for (int px = 0; px < img.width(); ++px)
      if (probe.at(px, py) == 1 && (py - y) % scale < scale / 3) img.set(px, py, shade(ink, 150));
}

}  // namespace

Image titleScreen(const ScreenArt& a) {
  Image img(512, 432);
  officeRoom(img, a, false, 0);
  // Desks in rows and colleagues at work.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) chip(img, a, 2, 16 + (c + r) % 4, 32 + c * 80 - (c > 2 ? 0 : 0), 256 + r * 62);
  chip(img, a, 13, 1 * 4 + 1, 120, 228);
  chip(img, a, 3, 2 * 4, 400, 290);
  chip(img, a, 9, 0 * 4 + 2, 60, 314);
  chip(img, a, 7, 16 + 3 * 4, 448, 228);
  // The heroine, large, mid-dash.
  chip(img, a, 0, 16 + 0 * 4 + 1, 176, 170, 3);
  bigTitle(img, a, "Pimbrook", 70, 9, 0xFFD860, 0x7A2A10);
  a.font.drawCentred(img, 256, 160, "Office dash action", 2, kInk, kShadow);
  // The lines naming the keys (to start, the help, the options, the best runs, to quit) are
  // drawn by the game over this picture in the same lettering, from the keys set now: y 360-405
  // stays free of anything they must be read against.
  img.rect(0, 408, 512, 24, kBand);
  img.rect(0, 406, 512, 2, 0x2A6A9A);
  return img;
}

Image stageClearScreen(const ScreenArt& a) {
  Image img(512, 432);
  officeRoom(img, a, false, 2);
  bigTitle(img, a, "STAGE CLEAR", 62, 6, 0xFFF080, 0x1A5A2A);
  darkPanel(img, 118, 172, 300, 236);
  // Colleagues cheering on either side of the tally.
  chip(img, a, 0, 1 * 4, 20, 200, 3);
  chip(img, a, 12, 0, 430, 230, 2);
  chip(img, a, 10, 0, 440, 310, 2);
  for (int i = 0; i < 6; ++i) drawSparkle(img, 30 + i * 90, 130 + (i % 2) * 14, 3, 0xFFF8C0);
  return img;
}

Image gameOverScreen(const ScreenArt& a) {
  Image img(512, 432);
  officeRoom(img, a, true, 6);
  // Dim the whole room: it is late and it went wrong.
  for (int y = 0; y < 432; ++y)
    for (int x = 0; x < 512; ++x) img.set(x, y, shade(img.at(x, y), 45));
  // Title, panel and figures come after the dimming loop and so keep their full brightness.
  bigTitle(img, a, "GAME OVER", 80, 7, 0xE8E8F4, 0x5A1020);
  darkPanel(img, 120, 232, 300, 110);
  chip(img, a, 0, 45, 16, 270, 3);
  chip(img, a, 3, 0, 420, 330, 2);
  return img;
}

Image endingScreen(const ScreenArt& a) {
  Image img(512, 432);
  officeRoom(img, a, false, 4);
  bigTitle(img, a, "Well done!", 40, 6, 0xFFE070, 0x6A2A60);
  a.font.drawCentred(img, 256, 112, "Every paper filed.", 2, kInk, kShadow);
  a.font.drawCentred(img, 256, 134, "The office can finally", 2, kInk, kShadow);
  a.font.drawCentred(img, 256, 156, "enjoy its tea.", 2, kInk, kShadow);
  darkPanel(img, 120, 240, 300, 92);
  // The whole cast, at ease.
  static const int lists[7] = {13, 3, 15, 8, 9, 7, 4};
  // Figures 64 pixels wide at a step of 70 leave gaps of 6; the last one ends at 436 + 64 = 500,
  // inside the 512 columns.
  for (int i = 0; i < 7; ++i) chip(img, a, lists[i], 4 + (i % 3 == 1 ? 2 : 0), 16 + i * 70, 334, 2);
  chip(img, a, 0, 4, 40, 170, 2);
  chip(img, a, 12, 1, 420, 186, 2);
  return img;
}

// The left 200 columns hold the normal entries and the right 200 the highlighted ones, in rows of
// 24. Lettering at scale 2 is 16 high, so an offset of 4 centres it in its row.
Image selectFont(const PixelFont& font) {
  Image img(400, 72, 0x101018);
  const char* entries[3] = {"CONTINUE", "TITLE", "QUIT"};
  for (int i = 0; i < 3; ++i) {
    // Normal: soft grey on the panel's black.
    font.drawCentred(img, 100, i * 24 + 4, entries[i], 2, 0x9A9AAA, 0x000000);
    // Highlighted: bright on a blue bar with a pointer.
    img.rect(202, i * 24 + 1, 196, 22, 0x2A4A9A);
    img.frame(202, i * 24 + 1, 196, 22, 0x8AB0F0);
    font.drawCentred(img, 300, i * 24 + 4, entries[i], 2, 0xFFF080, 0x101030);
    img.polygon({{210, i * 24 + 6}, {218, i * 24 + 12}, {210, i * 24 + 18}}, 0xFFF080);
  }
  return img;
}

Image spotLight() {
  Image img(64, 64, 0x000000);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The centre lies between pixels 31 and 32, which keeps the light symmetrical; d reaches 1
      // at the rim.
      double d = std::hypot(x - 31.5, y - 31.5) / 31.5;
      if (d >= 1.0) continue;
      // The level runs from 0 to 7, since d is never quite 0. The brightest colour is therefore 7
      // * 255 / 8 = 223 in red, 209 in green and 174 in blue, a warm white.
      int level = static_cast<int>((1.0 - d * d) * 8.0);  // banded like an old palette
      int v = level * 255 / 8;
      img.set(x, y, static_cast<Rgb>(v << 16 | (v * 240 / 255) << 8 | (v * 200 / 255)));
    }
  return img;
}

Image heart() {
  Image img(16, 16);
  img.disc(4, 5, 3, 0x5A0A14);
  img.disc(11, 5, 3, 0x5A0A14);
  img.polygon({{1, 6}, {14, 6}, {8, 14}, {7, 14}}, 0x5A0A14);
  // The same shape one pixel smaller, which leaves the dark one showing as an outline.
  img.disc(4, 5, 2, 0xE8303C);
  img.disc(11, 5, 2, 0xE8303C);
  img.polygon({{2, 6}, {13, 6}, {8, 13}, {7, 13}}, 0xE8303C);
  img.rect(3, 4, 2, 2, 0xFFB0B8);
  return img;
}

Image timeFont(const PixelFont& font) {
  Image img(240, 27);
  for (int d = 0; d < 10; ++d) {
    std::string s(1, static_cast<char>('0' + d));
    Image cell(24, 27);
    // At scale 3 a digit is 15 × 24, so from (4, 3) it fills columns 4 to 18 and ends on row 26,
    // the cell's last.
    int x = 4, y = 3;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) font.draw(cell, x + dx, y + dy, s, 3, 0x201008);
    font.draw(cell, x + 1, y + 1, s, 3, 0x201008);
    font.draw(cell, x, y, s, 3, 0xFFC840);
    // The exact ink colour serves as the mask here, so the dark rim is left alone.
    for (int py = 0; py < 27; ++py)  // warm gradient: lighter top, deeper bottom
      for (int px = 0; px < 24; ++px)
        if (cell.at(px, py) == 0xFFC840) cell.set(px, py, py < 10 ? 0xFFF0A0 : py < 17 ? 0xFFC840 : 0xF09020);
    img.blit(cell, d * 24, 0, 0xFFFFFFFF);
  }
  return img;
}

Image appIcon(const ScreenArt& a, int size) {
  Image base(48, 48, 0x2A4A8A);
  base.rect(0, 36, 48, 12, 0x5A6A8A);
  chip(base, a, 0, 4, 8, 0);
  drawSparkle(base, 40, 8, 3, 0xFFF0A0);
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Rounded corners stay transparent.
      int r = size / 6, cx = x < r ? r : x >= size - r ? size - r - 1 : x, cy = y < r ? r : y >= size - r ? size - r - 1 : y;
      // The distance is taken from the nearest corner-circle centre, and is zero away from the
      // corners. At size 48, r is 8: pixel (2, 2) gives 72 > 64 and is skipped, (3, 3) gives 50
      // and is drawn.
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
      // Nearest-pixel scaling: at size 32, column 31 reads base column 46.
      img.set(x, y, base.at(x * 48 / size, y * 48 / size));
    }
  return img;
}

}  // namespace art
