/*
 * Draws the office's floor and obstacle chips from rectangles, boxes and discs. Each chip is 32 ×
 * 48: the lower 24 rows are the cell it stands on, and the upper 24 rise over the cell behind.
 * Small functions each return one chip, painting back to front, and floorChips and obstacleChips
 * gather them into lists whose order is the chip numbering. Obstacles from 16 on are then laid
 * over a floor chip, so that their lower half has no holes.
 */
#include "TileArt.h"

#include "Props.h"

namespace art {
namespace {

constexpr Rgb kLine = 0x2A2420;

// A tiny deterministic hash for texture speckles.
int noise(int x, int y, int salt) {
  // Unsigned arithmetic wraps by definition, so the same position and salt give the same speckle
  // on every build.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + static_cast<unsigned>(salt) * 982451653u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Folding the high bits down before the cut gives a value from 0 to 255, the range that
  // speckle's thresholds count on.
  return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

// Only the lower half is filled; the upper rows keep the magenta of a new Image, so a floor never
// covers the cell behind it.
Image ground(Rgb base) {
  Image chip(32, 48);
  chip.rect(0, 24, 32, 24, base);
  return chip;
}

// Density is the count out of 256 for each colour: 40 gives a for 0 to 39 and b for 216 to 255,
// about one pixel in six apiece. Keep it below 128, or the first range eats into the second.
void speckle(Image& c, Rgb a, Rgb b, int salt, int density) {
  for (int y = 24; y < 48; ++y)
    for (int x = 0; x < 32; ++x) {
      int n = noise(x, y, salt);
      if (n < density) c.set(x, y, a);
      else if (n > 255 - density) c.set(x, y, b);
    }
}

Image floorChip(int v) {
  switch (v) {
    case 0: {  // blue-grey carpet tile
      Image c = ground(0x5A6A8A);
      speckle(c, 0x52607E, 0x667696, 1, 40);
      // Lines on the top and left edges only: the next chip supplies the other two sides, so a
      // laid floor shows single seams and not double ones.
      c.rect(0, 24, 32, 1, 0x4E5C78);
      c.rect(0, 24, 1, 24, 0x4E5C78);
      return c;
    }
    case 1: {  // the same carpet, worn path
      Image c = ground(0x62728E);
      speckle(c, 0x56647E, 0x72829E, 2, 50);
      c.rect(0, 24, 32, 1, 0x4E5C78);
      c.rect(0, 24, 1, 24, 0x4E5C78);
      return c;
    }
    case 2: {  // cream vinyl tiles
      Image c = ground(0xD8D0BC);
      // The checker counts in tiles of 16 × 12. At y = 24 the row number is 2, so the tile at x =
      // 16 is darkened; at y = 36 it is 3, so the one at x = 0 is.
      for (int y = 24; y < 48; y += 12)
        for (int x = 0; x < 32; x += 16)
          if (((x / 16) + (y / 12)) % 2) c.rect(x, y, 16, 12, 0xCCC2AC);
      c.rect(0, 24, 32, 1, 0xB8AE98);
      c.rect(0, 36, 32, 1, 0xB8AE98);
      c.rect(0, 24, 1, 24, 0xB8AE98);
      c.rect(16, 24, 1, 24, 0xB8AE98);
      return c;
    }
    case 3: {  // wooden planks
      Image c = ground(0xA87448);
      for (int i = 0; i < 4; ++i) {
        c.rect(0, 24 + i * 6, 32, 1, 0x7A5030);
        // Staggers the plank ends: the four rows get their seams at columns 5, 18, 31 and 12.
        int seam = (i * 13 + 5) % 32;
        c.rect(seam, 24 + i * 6, 1, 6, 0x7A5030);
      }
      // Speckling last lets the grain run over the seams too, which softens them.
      speckle(c, 0x9A683E, 0xB6825A, 3, 24);
      return c;
    }
    case 4: {  // green meeting-room rug
      Image c = ground(0x4A7A5A);
      speckle(c, 0x427050, 0x548464, 4, 36);
      return c;
    }
    case 5: {  // the rug's patterned border
      Image c = ground(0x4A7A5A);
      // Both bands span the full width, so they run on unbroken through chips laid side by side.
      c.rect(0, 27, 32, 3, 0xC8A860);
      c.rect(0, 42, 32, 3, 0xC8A860);
      for (int x = 2; x < 32; x += 6) c.rect(x, 34, 3, 3, 0xC8A860);
      return c;
    }
    case 6: {  // night-shift carpet, dim
      Image c = ground(0x343A56);
      speckle(c, 0x2E3450, 0x3E4464, 6, 40);
      c.rect(0, 24, 32, 1, 0x2A3048);
      c.rect(0, 24, 1, 24, 0x2A3048);
      return c;
    }
    // Variant 7 lands here, as does any number outside 0 to 6.
    default: {  // grey linoleum with a red lane line, for gyms and archives
      Image c = ground(0x9A9A96);
      speckle(c, 0x90908C, 0xA6A6A2, 7, 30);
      c.rect(0, 34, 32, 2, 0xB85048);
      return c;
    }
  }
}

// --- walls ---
constexpr Rgb kWallTop = 0xB8B0A4, kWallTopEdge = 0x8E867A, kWallFace = 0xE6DCC4, kWallFaceDark = 0xC8BCA2,
              kBaseboard = 0x6A5A4A;

// A wall with another wall behind it (north) fills its upper half; one without rises only a
// low rim into the cell behind, so that whoever stands or lies there (row 14 above the bottom
// wall, the row above an inner wall) is seen nearly whole. The top row has the edge of the
// grid behind it and so fills the top band of the screen.
constexpr int kRimTop = 20;

// The mask has a bit for each neighbour that is also wall: 1 north, 2 east, 4 south, 8 west. It
// decides how far the top surface reaches and which sides get an edge. For mask 10 (east and west)
// the top takes rows 20 to 25 and the face rows 26 to 47; for mask 15 the top fills all 48 rows
// and no face shows.
Image wallChip(int mask) {
  bool n = mask & 1, e = mask & 2, s = mask & 4, w = mask & 8;
  Image c(32, 48);
  int top = n ? 0 : kRimTop;
  // A wall to the south hides the front, so the top surface then runs down to the chip's end.
  int faceTop = s ? 48 : 26;
  c.rect(0, top, 32, faceTop - top, kWallTop);
  // Joins: an edge line where the wall stops.
  if (!n) c.rect(0, top, 32, 2, kWallTopEdge);
  if (!w) c.rect(0, top, 2, faceTop - top, kWallTopEdge);
  if (!e) c.rect(30, top, 2, faceTop - top, kWallTopEdge);
  // Faint lines across the top surface reach the chip's edge only on a joined side: columns 0 to
  // 31 with both neighbours, 4 to 25 with neither.
  for (int y = top + 4; y < faceTop; y += 8) c.rect(w ? 0 : 4, y, e ? 32 - (w ? 0 : 4) : 26 - (w ? 0 : 4) + (w ? 0 : 0), 1, 0xACA498);
  // The front is visible only where no wall stands to the south.
  if (!s) {
    c.rect(0, 26, 32, 22, kWallFace);
    c.rect(0, 26, 32, 1, kLine);
    c.rect(0, 36, 32, 1, kWallFaceDark);  // chair rail
    c.rect(0, 44, 32, 4, kBaseboard);
    if (!w) c.rect(0, 26, 1, 22, kLine);
    if (!e) c.rect(31, 26, 1, 22, kLine);
  }
  // The dark outline comes last and takes the outer pixel of each two-pixel edge line, leaving the
  // inner one as a bevel.
  if (!n) c.rect(0, top, 32, 1, kLine);
  if (!w) c.rect(0, top, 1, faceTop - top, kLine);
  if (!e) c.rect(31, top, 1, faceTop - top, kLine);
  return c;
}

// --- furniture ---
constexpr Rgb kDeskTop = 0xC89A64, kDeskFace = 0x8E643C;

// The desk itself is drawn first, its top in rows 20 to 31 and its front in rows 32 to 47.
// Whatever stands on it is painted afterwards and may rise above row 20 into the upper half.
Image desk(int what) {
  Image c(32, 48);
  drawBox(c, 0, 20, 32, 12, 16, kDeskTop, kDeskFace, kLine);
  c.rect(3, 36, 26, 1, shade(kDeskFace, 80));  // drawer line
  c.rect(14, 40, 4, 2, 0xD8C8A0);              // handle
  switch (what) {
    case 0:  // PC facing the viewer's side
      drawBox(c, 7, 2, 18, 2, 16, 0x50545C, 0x3A3E46, kLine);
      c.rect(9, 6, 14, 11, 0x60A8E0);
      c.rect(10, 7, 6, 1, 0xC0E4FF);
      c.rect(14, 19, 4, 4, 0x3A3E46);
      c.rect(9, 25, 14, 3, 0xE0E0DA);  // keyboard
      break;
    case 1:  // stacks of paper
      // Sheets pile upwards from row 22 in steps of 3, so four of them cover rows 13 to 24, which
      // is exactly what the frame below encloses.
      for (int i = 0; i < 4; ++i) c.rect(4, 22 - 3 * i, 11, 3, i % 2 ? 0xF4F4EC : 0xE0E0D6);
      c.frame(4, 13, 11, 12, 0x9A9A90);
      for (int i = 0; i < 3; ++i) c.rect(18, 22 - 3 * i, 10, 3, i % 2 ? 0xF8F0D8 : 0xE8DCC0);
      c.frame(18, 16, 10, 9, 0x9A9A90);
      break;
    case 2:  // lamp and phone
      c.thickLine(8, 24, 10, 10, 2, 0x404040);
      c.polygon({{6, 6}, {14, 6}, {16, 12}, {4, 12}}, 0x38A070);
      c.frame(4, 6, 13, 7, kLine);
      c.rect(19, 21, 9, 5, 0xE4E0D4);
      c.frame(19, 21, 9, 5, kLine);
      c.rect(20, 19, 7, 2, 0xD04040);
      break;
    case 3:  // PC seen from behind
      // From behind there is no screen or keyboard to see, just the casing with a vent and its
      // stand.
      drawBox(c, 7, 4, 18, 2, 14, 0x50545C, 0x6A6E76, kLine);
      c.rect(12, 9, 8, 2, 0x888C94);
      c.rect(14, 19, 4, 3, 0x3A3E46);
      break;
    default:  // clear desk with a mug
      c.rect(20, 18, 5, 6, 0xF0F0F0);
      c.frame(20, 18, 5, 6, kLine);
      c.rect(8, 22, 8, 2, 0x3050A0);
      break;
  }
  return c;
}

Image cabinet(Rgb body) {
  Image c(32, 48);
  drawBox(c, 3, 2, 26, 6, 40, shade(body, 115), body, kLine);
  // Four drawers at a step of 9 rows: seams at 10, 19, 28 and 37, each with a handle three rows
  // lower and a shadow line under the handle's top.
  for (int i = 0; i < 4; ++i) {
    c.rect(5, 10 + i * 9, 22, 1, shade(body, 70));
    c.rect(12, 13 + i * 9, 8, 2, 0xD8D8D0);
    c.rect(13, 14 + i * 9, 6, 1, shade(body, 60));
  }
  return c;
}

// The low shelf starts at row 16 and holds two rows of books, at 22 and 32; the tall one starts at
// row 2 and holds three, at 8, 18 and 28. The salt varies the books, and the same salt draws the
// same shelf again.
Image shelf(bool low, int salt) {
  Image c(32, 48);
  int top = low ? 16 : 2;
  drawBox(c, 1, top, 30, 4, 44 - top, 0xA0784C, 0x6E4E30, kLine);
  static const Rgb spines[6] = {0xC83C3C, 0x3C64B4, 0xE0B040, 0x48A060, 0xE8E4DA, 0x8060A8};
  // A row needs 8 pixels of height and must end before row 46, which keeps it clear of the bottom
  // outline.
  for (int row = top + 6; row + 8 < 46; row += 10) {
    c.rect(3, row, 26, 8, 0x4A3420);
    for (int x = 3; x < 29;) {
      int w = 2 + noise(x, row, salt) % 3;
      // Swapping the coordinates gives a height that does not follow the width drawn from the same
      // spot.
      int h = 5 + noise(row, x, salt) % 3;
      // Books are measured up from row + 8, so that short and tall ones stand on the same board.
      c.rect(x, row + 8 - h, w, h, spines[noise(x, row + salt, 9) % 6]);
      // The step is at least 2, so the loop ends; about one book in five leaves a gap behind it.
      x += w + (noise(x, row, 3) % 5 == 0 ? 2 : 0);
    }
    c.rect(3, row + 8, 26, 1, 0x8A6440);
  }
  return c;
}

Image copier() {
  Image c(32, 48);
  drawBox(c, 2, 10, 28, 10, 26, 0xE0E0DC, 0xC4C4C0, kLine);
  c.rect(4, 12, 17, 6, 0x404850);     // glass
  c.rect(22, 12, 6, 3, 0x68C068);     // panel
  c.rect(23, 16, 4, 1, 0xE04040);
  // The box ends at column 29, so the tray sticks out at its right side.
  c.rect(30, 26, 2, 6, 0xF4F4EE);     // tray with paper
  for (int i = 0; i < 3; ++i) c.rect(5, 25 + i * 6, 22, 1, 0xA4A4A0);
  c.rect(5, 42, 22, 3, 0x707070);
  return c;
}

Image plant(bool tall) {
  Image c(32, 48);
  drawBox(c, 9, 34, 14, 3, 10, 0xB46A3C, 0x8E4E2A, kLine);
  c.rect(10, 35, 12, 2, 0x4A3020);
  Rgb leaf = 0x3E8A3E, leafLight = 0x5CAE4E, leafDark = 0x2A6430;
  if (tall) {
    c.thickLine(16, 35, 16, 12, 2, 0x6A4A2A);
    const Point blobs[] = {{16, 8}, {10, 13}, {22, 12}, {12, 21}, {21, 21}, {16, 17}, {9, 27}, {23, 27}};
    // Three separate passes: all the dark discs, then all the mid ones a pixel higher, then the
    // highlights. In a single loop a later clump's shadow would cover its neighbour's light
    // leaves.
    for (Point p : blobs) c.disc(p.x, p.y, 5, leafDark);
    for (Point p : blobs) c.disc(p.x, p.y - 1, 4, leaf);
    for (Point p : blobs) c.set(p.x - 1, p.y - 3, leafLight), c.set(p.x, p.y - 3, leafLight);
  } else {
    // Seven leaves fan out from the pot, their tips drooping towards the sides: i = 0 ends at (16,
    // 20), i = 3 at (25, 26). For negative odd i the remainder is -1, which still selects the dark
    // colour.
    for (int i = -3; i <= 3; ++i) c.thickLine(16, 34, 16 + i * 3, 20 + (i < 0 ? -i : i) * 2, 2, i % 2 ? leafDark : leaf);
    c.disc(16, 22, 3, 0xF0D040);
    c.disc(12, 25, 2, 0xE86060);
    c.disc(21, 25, 2, 0xE86060);
  }
  return c;
}

Image waterCooler() {
  Image c(32, 48);
  drawBox(c, 8, 22, 16, 3, 22, 0xE8E8E8, 0xD0D0CC, kLine);
  // The ellipse takes its centre doubled, so 33 and 23 mean (16.5, 11.5), a point between pixels.
  c.ellipse(33, 23, 14, 22, 0x6AB8F0);  // the bottle
  c.rect(13, 6, 7, 8, 0x8CCCF8);
  c.frame(9, 1, 15, 22, 0x2A5A8A);
  c.rect(11, 29, 3, 3, 0x3A7AE0);
  c.rect(18, 29, 3, 3, 0xE04040);
  c.rect(10, 40, 12, 2, 0x909090);
  return c;
}

Image boxes(bool stack) {
  Image c(32, 48);
  Rgb top = 0xD8AE70, face = 0xB88C50;
  if (stack) {
    drawBox(c, 2, 26, 28, 6, 14, top, face, kLine);
    // Drawn after the lower box, whose top it covers except for a strip at either side.
    drawBox(c, 5, 10, 22, 6, 16, top, face, kLine);
    c.rect(15, 10, 2, 6, 0xC8C0A0);
    c.rect(6, 20, 8, 4, 0xF4F0E4);
  } else {
    drawBox(c, 6, 24, 20, 6, 14, top, face, kLine);
    c.rect(15, 24, 2, 6, 0xC8C0A0);
    c.polygon({{6, 24}, {2, 19}, {10, 19}}, shade(top, 110));
  }
  c.rect(10, 34, 12, 1, shade(face, 80));
  return c;
}

// Windows, doors and clocks stand in the top wall row: joined north (the edge of the grid) and to
// both sides, they fill their whole upper half.
constexpr int kTopRowWall = 0b1011;

Image windowWall(bool night) {
  Image c = wallChip(kTopRowWall);
  // Wipes the face that wallChip drew, chair rail included, since the window takes up that height;
  // the outline and baseboard are then put back.
  c.rect(0, 26, 32, 22, kWallFace);
  c.rect(0, 26, 32, 1, kLine);
  c.rect(0, 44, 32, 4, kBaseboard);
  Rgb sky = night ? 0x1A2450 : 0x78B8F0;
  c.rect(4, 28, 24, 14, sky);
  // The frame's border lies just outside the glass, and the middle bar splits the glass into two
  // panes of 11 columns.
  c.frame(3, 27, 26, 16, 0x7A7A80);
  c.rect(15, 28, 2, 14, 0x7A7A80);
  if (night) {
    c.set(7, 31, 0xF8F0A0);
    c.set(22, 33, 0xF8F0A0);
    c.rect(9, 37, 4, 5, 0x303860);
    c.rect(19, 35, 5, 7, 0x303860);
    c.set(20, 37, 0xF0D060);
  } else {
    c.rect(6, 31, 6, 2, 0xF4F8FF);
    c.rect(20, 34, 5, 2, 0xF4F8FF);
  }
  // Blind rolled up at the top of the frame.
  c.rect(4, 28, 24, 2, 0xE0DCD0);
  return c;
}

Image pillar() {
  Image c(32, 48);
  c.rect(6, 4, 20, 40, 0xD8D4CC);
  // A light strip on the left and a dark one on the right make the flat rectangle look round.
  c.rect(6, 4, 4, 40, 0xE8E4DC);
  c.rect(20, 4, 6, 40, 0xB8B4AC);
  c.ellipse(32, 9, 20, 8, 0xE4E0D8);
  c.rect(4, 40, 24, 6, 0x9A968E);
  c.frame(6, 2, 20, 42, kLine);
  c.frame(4, 40, 24, 6, kLine);
  return c;
}

Image whiteboard() {
  Image c(32, 48);
  // The legs go first so that the board hides their upper ends.
  c.thickLine(6, 26, 4, 45, 2, 0x808080);
  c.thickLine(26, 26, 28, 45, 2, 0x808080);
  c.rect(2, 4, 28, 24, 0xF8F8F8);
  c.frame(1, 3, 30, 26, 0x909098);
  c.line(5, 20, 10, 12, 0xD04040);
  c.line(10, 12, 15, 16, 0xD04040);
  c.line(15, 16, 24, 8, 0xD04040);
  c.rect(5, 23, 14, 1, 0x3050B0);
  c.rect(5, 25, 9, 1, 0x3050B0);
  c.rect(4, 28, 24, 2, 0xA0A0A8);
  return c;
}

Image locker(Rgb body) {
  Image c(32, 48);
  drawBox(c, 1, 2, 30, 4, 42, shade(body, 115), body, kLine);
  c.rect(16, 6, 1, 40, kLine);
  for (int d = 0; d < 2; ++d) {
    // The second door repeats the first 15 columns further right, on the other side of the
    // dividing line at 16.
    int x = 3 + d * 15;
    for (int i = 0; i < 3; ++i) c.rect(x + 2, 9 + i * 2, 8, 1, shade(body, 65));
    c.rect(x + 10, 24, 2, 5, 0xD8D8D8);
    c.rect(x + 3, 34, 6, 3, 0xF0F0E8);
  }
  return c;
}

Image vending() {
  Image c(32, 48);
  drawBox(c, 2, 2, 28, 4, 42, 0xE04848, 0xC83232, kLine);
  c.rect(5, 8, 16, 24, 0x283848);
  // The colour depends on row plus column, so the three kinds of goods run in diagonals and no two
  // neighbours match.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 4; ++i) c.rect(6 + i * 4, 10 + r * 8, 3, 5, (r + i) % 3 == 0 ? 0x40A0E0 : (r + i) % 3 == 1 ? 0xF0C040 : 0x60C060);
  c.rect(23, 10, 5, 8, 0x202020);
  c.rect(24, 20, 3, 2, 0xF0F0F0);
  c.rect(6, 36, 20, 5, 0x202020);
  return c;
}

Image sofa() {
  Image c(32, 48);
  drawBox(c, 1, 18, 30, 6, 8, 0x4A6AB0, 0x3A5490, kLine);   // back rest
  // The seat overlaps the lower rows of the back rest and so has to follow it; the arms come after
  // both and cover their ends.
  drawBox(c, 1, 28, 30, 6, 12, 0x5A7AC0, 0x3A5490, kLine);  // seat
  c.rect(1, 22, 4, 22, 0x3A5490);
  c.rect(27, 22, 4, 22, 0x3A5490);
  c.frame(1, 22, 4, 22, kLine);
  c.frame(27, 22, 4, 22, kLine);
  c.rect(15, 29, 1, 5, 0x3A5490);
  return c;
}

Image meetingTable() {
  Image c(32, 48);
  drawBox(c, 0, 18, 32, 16, 8, 0x9A6A40, 0x6E4828, kLine);
  // The table's box ends at row 41, and the legs carry on below it to row 45.
  c.rect(3, 42, 3, 4, 0x4A3020);
  c.rect(26, 42, 3, 4, 0x4A3020);
  c.rect(6, 22, 8, 6, 0xF4F4EC);
  c.rect(18, 24, 6, 5, 0xF4F4EC);
  c.rect(20, 20, 4, 4, 0xF0F0F0);
  c.frame(20, 20, 4, 4, kLine);
  return c;
}


Image serverRack() {
  Image c(32, 48);
  drawBox(c, 4, 2, 24, 4, 42, 0x3A3E48, 0x262A32, kLine);
  for (int i = 0; i < 7; ++i) {
    c.rect(7, 8 + i * 5, 18, 3, 0x3E4450);
    // The two lamps change with periods of 2 and 3, so their pairing repeats only after six units.
    c.set(9, 9 + i * 5, i % 2 ? 0x40F060 : 0xF0A020);
    c.set(11, 9 + i * 5, i % 3 ? 0x40F060 : 0x40A0F0);
  }
  return c;
}

Image archiveShelf(int salt) {
  Image c(32, 48);
  drawBox(c, 0, 2, 32, 4, 42, 0x9CA0A4, 0x7A7E84, kLine);
  static const Rgb folders[4] = {0xE8D8B0, 0xD8C490, 0xC8D8E8, 0xE8C8B0};
  for (int row = 0; row < 4; ++row) {
    int y = 8 + row * 9;
    c.rect(2, y, 28, 7, 0x4A4E54);
    for (int b = 0; b < 3; ++b) {
      int x = 3 + b * 9;
      // The salt shifts the colours by one folder, so the two archive chips differ when they stand
      // side by side.
      c.rect(x, y + 1, 8, 6, folders[(row + b + salt) % 4]);
      c.rect(x + 2, y + 3, 4, 1, 0x6A5A40);
    }
    c.rect(1, y + 7, 30, 1, 0xB0B4B8);
  }
  return c;
}

Image partition(bool horizontal) {
  Image c(32, 48);
  Rgb fabric = 0x5A78A8, frameC = 0xA8ACB0;
  if (horizontal) {
    c.rect(0, 14, 32, 4, frameC);
    c.rect(0, 18, 32, 26, fabric);
    c.rect(0, 44, 32, 2, 0x606468);
    // The remainder alternates between 3 and 1 for these columns, so the stripes start at rows 23
    // and 21 in turn and the fabric looks less even.
    for (int x = 3; x < 32; x += 6) c.rect(x, 20 + (x % 4), 1, 20, shade(fabric, 90));
    c.rect(0, 14, 32, 1, kLine);
    c.rect(0, 45, 32, 1, kLine);
  } else {
    // This piece starts at row 0, so it reaches up over the cell behind and meets a like piece
    // standing there.
    c.rect(12, 0, 8, 44, fabric);
    c.rect(12, 0, 8, 3, frameC);
    c.rect(12, 0, 2, 44, frameC);
    c.frame(12, 0, 8, 46, kLine);
  }
  return c;
}

Image doorWall() {
  Image c = wallChip(kTopRowWall);
  c.rect(0, 26, 32, 22, kWallFace);
  c.rect(0, 26, 32, 1, kLine);
  c.rect(0, 44, 32, 4, kBaseboard);
  // Painted after the baseboard, which it must interrupt; it rises to row 14, above the wall face
  // that starts at 26.
  c.rect(6, 14, 20, 34, 0x8A5A34);
  c.frame(6, 14, 20, 34, kLine);
  c.rect(9, 18, 14, 10, 0x9E6C42);
  c.rect(9, 32, 14, 12, 0x9E6C42);
  c.rect(21, 30, 3, 2, 0xE0C060);
  c.rect(10, 6, 12, 5, 0x30A050);  // exit sign
  c.rect(12, 8, 8, 1, 0xF0F0F0);
  return c;
}

Image clockWall() {
  Image c = wallChip(kTopRowWall);
  c.rect(0, 26, 32, 22, kWallFace);
  c.rect(0, 26, 32, 1, kLine);
  c.rect(0, 36, 32, 1, kWallFaceDark);
  c.rect(0, 44, 32, 4, kBaseboard);
  // The dark disc, one pixel larger than the white one, becomes the clock's rim, and both cover
  // the chair rail behind.
  c.disc(16, 33, 6, kLine);
  c.disc(16, 33, 5, 0xF8F8F0);
  c.line(16, 33, 16, 29, kLine);
  c.line(16, 33, 19, 34, 0xC03030);
  return c;
}



Image weightRack() {
  Image c(32, 48);
  drawBox(c, 1, 22, 30, 4, 20, 0x606468, 0x44484C, kLine);
  for (int i = 0; i < 4; ++i) {
    c.disc(6 + i * 7, 33, 3, 0x202020);
    c.disc(6 + i * 7, 33, 1, 0xA0A0A0);
  }
  c.rect(2, 14, 28, 2, 0xB0B0B0);
  c.rect(2, 10, 4, 10, 0x202020);
  c.rect(26, 10, 4, 10, 0x202020);
  return c;
}

}  // namespace

std::vector<Image> floorChips() {
  std::vector<Image> out;
  // The position in the list equals the variant number that floorChip takes, so 7 is the linoleum.
  for (int v = 0; v < 8; ++v) out.push_back(floorChip(v));
  return out;
}

// The ground an obstacle stands on: its lower half is its footprint and must be opaque, since
// nothing is painted under an obstacle's cell.
Image onGround(const Image& furniture, int floorVariant) {
  // The floor goes down first, and the furniture's magenta pixels let it show through. Above row
  // 24 the floor chip is magenta itself, so the upper half stays see-through around the furniture.
  Image c = floorChip(floorVariant);
  c.blit(furniture, 0, 0);
  return c;
}

// The push order is the chip number, and other code relies on it: the loop at the end picks floors
// by number, and the screens ask for the windows as 31 and 32 and the clock as 47. Add new chips
// at the end, or those numbers shift.
std::vector<Image> obstacleChips() {
  std::vector<Image> out;
  // The sixteen walls come first so that a neighbour mask is its own chip number.
  for (int mask = 0; mask < 16; ++mask) out.push_back(wallChip(mask));  // 0..15
  for (int d = 0; d < 5; ++d) out.push_back(desk(d));                     // 16..20
  out.push_back(cabinet(0x8A9098));                                       // 21
  out.push_back(cabinet(0xC8BCA0));                                       // 22
  out.push_back(shelf(false, 1));                                         // 23
  out.push_back(shelf(true, 2));                                          // 24
  out.push_back(copier());                                                // 25
  out.push_back(plant(true));                                             // 26
  out.push_back(plant(false));                                            // 27
  out.push_back(waterCooler());                                           // 28
  out.push_back(boxes(true));                                             // 29
  out.push_back(boxes(false));                                            // 30
  out.push_back(windowWall(false));                                       // 31
  out.push_back(windowWall(true));                                        // 32
  out.push_back(pillar());                                                // 33
  out.push_back(whiteboard());                                            // 34
  out.push_back(locker(0x5A7A9A));                                        // 35
  out.push_back(locker(0xA85A4A));                                        // 36
  out.push_back(vending());                                               // 37
  out.push_back(sofa());                                                  // 38
  out.push_back(meetingTable());                                          // 39
  out.push_back(weightRack());                                            // 40
  out.push_back(serverRack());                                            // 41
  out.push_back(archiveShelf(0));                                         // 42
  out.push_back(archiveShelf(1));                                         // 43
  out.push_back(partition(true));                                         // 44
  out.push_back(partition(false));                                        // 45
  out.push_back(doorWall());                                              // 46
  out.push_back(clockWall());                                             // 47
  // Gym and archive furniture stands on linoleum, the server racks on the night carpet,
  // everything else on the office carpet.
  for (std::size_t i = 16; i < out.size(); ++i) {
    // Walls are left out because wallChip paints the whole lower half for every mask. The numbers
    // here must follow the list above: 35 and 36 are the lockers, 40 the weight rack, 41 the
    // server rack, 42 and 43 the archive shelves.
    int ground = (i == 35 || i == 36 || i == 40 || i == 42 || i == 43) ? 7 : i == 41 ? 6 : 0;
    out[i] = onGround(out[i], ground);
  }
  return out;
}

}  // namespace art
