/*
 * Draws the animation frames of the items, one 32 × 48 image per chip. Functions with variants
 * loop over them outside and over the four frames inside, so chip v * 4 + f is frame f of variant
 * v; stagePreview relies on that order. Within a frame the order of drawing decides what lies on
 * top: the shadow or plate first, then the body and its lines, and sparkles or steam near the end.
 */
#include "ItemArt.h"

#include "Props.h"

namespace art {
namespace {

constexpr Rgb kLine = 0x2A2420;
constexpr Rgb kGlint = 0xFFFFF0;

// Glint positions cycle around an item so each frame differs from the next.
void glint(Image& c, int frame, const Point (&spots)[4]) {
  // Masking with 3 keeps the index within the four spots. Even frames pass 2 to drawSparkle and
  // odd ones 1, so the glint also changes in size.
  Point p = spots[frame & 3];
  drawSparkle(c, p.x, p.y, frame % 2 ? 1 : 2, kGlint);
}

// The ellipse takes radii in half pixels, so w equals the shadow's full width in pixels. Its
// centre lies on pixel row 42.
void itemShadow(Image& c, int cx, int w) { c.ellipse(2 * cx, 2 * 42 + 1, w, 4, 0x282C3C); }

}  // namespace

std::vector<Image> paperChips() {
  std::vector<Image> out;
  // The sheet rises to frame 2 and sinks again, so frame 3 leads smoothly back to frame 0.
  static const int lift[4] = {0, 2, 4, 2};
  for (int f = 0; f < 4; ++f) {
    Image c(32, 48);
    itemShadow(c, 16, 20);
    int y = 28 - lift[f];
    // A document with a red "important" stamp; its corner flutters up.
    c.polygon({{6, y + 4}, {24, y}, {27, y + 12}, {9, y + 16}}, 0xFAFAF4);
    // Each line of writing starts one pixel further right and two lower, leaning with the sheet.
    for (int i = 0; i < 4; ++i) c.line(9 + i, y + 6 + 2 * i, 20 + i, y + 4 + 2 * i, 0x8890A0);
    c.disc(21, y + 11, 2, 0xD83030);
    // The two lifts cancel out: y + 5 + lift[f] is 33 in every frame, so the inner tip of the fold
    // stays still while the sheet moves.
    c.polygon({{24, y}, {27, y + 12}, {22, y + 5 + lift[f]}}, 0xDCDCD2);  // the lifted corner
    // The edges come after both fills, which would otherwise cover them.
    c.line(6, y + 4, 24, y, kLine);
    c.line(24, y, 27, y + 12, kLine);
    c.line(27, y + 12, 9, y + 16, kLine);
    c.line(9, y + 16, 6, y + 4, kLine);
    static const Point spots[4] = {{8, 24}, {26, 22}, {27, 36}, {5, 36}};
    glint(c, f, spots);
    out.push_back(c);
  }
  return out;
}

std::vector<Image> shortcakeChips() {
  // Strawberry, chocolate, melon, blueberry.
  static const Rgb sponge[4] = {0xF4DCA0, 0x7A4A2A, 0xF4E0A8, 0xF4DCA0};
  static const Rgb cream[4] = {0xFFFCF4, 0xA8704A, 0xF4FFE8, 0xF0E8FF};
  static const Rgb fruit[4] = {0xE02838, 0xF8F0E0, 0x88D048, 0x5A4AB8};
  std::vector<Image> out;
  for (int v = 0; v < 4; ++v)
    for (int f = 0; f < 4; ++f) {
      Image c(32, 48);
      c.ellipse(32, 80, 26, 8, 0xE8E8F0);  // plate
      c.ellipse(32, 80, 20, 5, 0xFFFFFF);
      c.frame(3, 36, 26, 1, 0xE8E8F0);
      // A wedge: top surface, front face with sponge and cream layers.
      c.polygon({{7, 28}, {24, 24}, {26, 30}, {9, 34}}, cream[v]);
      c.rect(9, 34, 18, 6, sponge[v]);
      c.rect(9, 36, 18, 1, cream[v]);
      c.polygon({{24, 24}, {26, 30}, {26, 38}, {24, 32}}, shade(sponge[v], 85));
      c.rect(9, 39, 18, 1, shade(sponge[v], 80));
      c.frame(9, 34, 18, 6, kLine);
      c.line(7, 28, 24, 24, kLine);
      c.line(7, 28, 9, 34, kLine);
      // Fruit, shine and stem share the same offset, so they hop up one pixel together in frame 2.
      c.disc(16, 25 - (f == 2 ? 1 : 0), 3, fruit[v]);
      c.set(15, 23 - (f == 2 ? 1 : 0), 0xFFFFFF);
      c.rect(16, 20 - (f == 2 ? 1 : 0), 1, 2, 0x3A8A3A);
      static const Point spots[4] = {{6, 26}, {20, 20}, {27, 28}, {13, 30}};
      glint(c, f, spots);
      out.push_back(c);
    }
  return out;
}

std::vector<Image> tyakiChips() {
  std::vector<Image> out;
  for (int v = 0; v < 3; ++v)
    for (int f = 0; f < 4; ++f) {
      Image c(32, 48);
      itemShadow(c, 16, 18);
      if (v == 0) {  // teapot (kyusu), jade green, side handle
        c.ellipse(32, 68, 18, 14, 0x3A8A6A);
        c.ellipse(30, 64, 10, 6, 0x58AA86);
        c.rect(13, 26, 7, 2, 0x2E7058);
        c.disc(16, 25, 1, 0x2E7058);
        c.thickLine(7, 34, 3, 30, 2, 0x3A8A6A);  // spout
        c.thickLine(24, 32, 29, 29, 3, 0x6A4A2A);  // handle
        // The shadow is already on the canvas, so one line runs round item and shadow together.
        // The glint is added later and gets no line.
        c.outline(kLine);
      } else if (v == 1) {  // tea caddy, lacquer red with a gold band
        c.rect(10, 22, 12, 18, 0xB02830);
        c.ellipse(32, 45, 12, 4, 0xC8404A);
        c.rect(10, 30, 12, 2, 0xE0B040);
        c.rect(12, 24, 2, 14, 0xD04850);
        c.outline(kLine);
      } else {  // bamboo whisk standing on its handle, with its bowl
        c.ellipse(32, 76, 24, 10, 0x30303A);
        c.ellipse(32, 72, 20, 6, 0x58A048);  // whipped matcha
        c.rect(14, 18, 4, 12, 0xD8C080);
        // The first three bristles lean one pixel to the left and the last two fall straight: i =
        // 0 runs from x = 12 to 11, i = 4 stays at 20.
        for (int i = 0; i < 5; ++i) c.line(12 + i * 2, 30, 11 + i * 2 + (i > 2), 34, 0xE4D094);
        c.outline(kLine);
      }
      static const Point spots[4] = {{10, 22}, {22, 20}, {25, 34}, {7, 38}};
      glint(c, f, spots);
      out.push_back(c);
    }
  return out;
}

std::vector<Image> yunomiChips() {
  std::vector<Image> out;
  for (int f = 0; f < 4; ++f) {
    Image c(32, 48);
    itemShadow(c, 16, 14);
    // The cup gets an image of its own so that the outline follows the cup alone and not the
    // shadow already on c.
    Image cup(32, 48);
    cup.polygon({{9, 26}, {23, 26}, {22, 41}, {10, 41}}, 0xE8E0CC);
    cup.ellipse(32, 53, 14, 4, 0x7AA860);  // green tea
    cup.rect(10, 32, 12, 3, 0x4A6AA0);     // glaze band
    cup.rect(11, 28, 2, 10, 0xF8F4EA);
    cup.outline(kLine);
    c.blit(cup, 0, 0);
    // Steam curls rising, shifted a step every frame.
    for (int i = 0; i < 2; ++i) {
      int x0 = 13 + i * 6;
      for (int y = 6; y < 22; ++y) {
        static const int wave[6] = {0, 1, 1, 0, -1, -1};
        // Each frame moves the wave up two rows, and i * 3 sets the second curl half a period
        // apart from the first.
        int x = x0 + wave[(y + f * 2 + i * 3) % 6];
        // One row in seven is left out, and these gaps climb one row per frame.
        if ((y + f) % 7 != 0) c.set(x, y, y < 12 ? 0xE8ECF4 : 0xF8FAFF);
      }
    }
    out.push_back(c);
  }
  return out;
}

std::vector<Image> scoreItemChips() {
  // Bronze, silver, gold and ruby tokens, worth more as they go.
  static const Rgb body[4] = {0xC07838, 0xB8C0CC, 0xF0C030, 0xE03060};
  std::vector<Image> out;
  // Half widths of a turning coin: full face, half turned, edge-on, half turned.
  static const int widths[4] = {9, 6, 2, 6};
  for (int level = 0; level < 4; ++level)
    for (int f = 0; f < 4; ++f) {
      Image c(32, 48);
      itemShadow(c, 16, 12);
      int w = widths[f], y = 30 - (f % 2);
      Rgb dark = shade(body[level], 70), light = shade(body[level], 135);
      // The dark ellipse reaches one pixel further than the body on each side and shows as a rim.
      c.ellipse(33, 2 * y + 1, 2 * w + 1, 17, dark);
      c.ellipse(33, 2 * y + 1, 2 * w - 1, 15, body[level]);
      // The edge-on frame, with w = 2, is too narrow for the mark.
      if (w > 4) {
        c.rect(15, y - 4, 2, 9, light);      // the coin's mark
        if (level >= 2) c.rect(13, y - 1, 6, 2, light);
        if (level == 3) drawSparkle(c, 16, y, 2, 0xFFF0F4);
      }
      c.set(16 - w / 2, y - 5, 0xFFFFFF);
      if (f == 1 || f == 3) drawSparkle(c, f == 1 ? 24 : 8, y - 8, 1, kGlint);
      out.push_back(c);
    }
  return out;
}

std::vector<Image> fireBallChips() {
  std::vector<Image> out;
  for (int f = 0; f < 4; ++f) {
    Image c(32, 48);
    c.ellipse(32, 85, 16, 4, 0x5A2A10);  // scorched spot
    drawFlame(c, 16, 34, 6, f);
    // The first spark moves right from x = 9 to 21 over the four frames, while the second moves
    // left from 23 to 14.
    c.set(9 + f * 4, 22 - f % 2 * 2, 0xF8C040);  // a spark flying off
    c.set(23 - f * 3, 20 + f % 2 * 3, 0xF08020);
    out.push_back(c);
  }
  return out;
}

}  // namespace art
