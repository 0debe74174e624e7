#include "CastChips.h"

#include "Props.h"

namespace art {
namespace {

constexpr Rgb kShadow = 0x282C3C;  // the ground shadow drawPerson lays under a figure

// Walking frames 1..3: a stride, legs passing, the other stride.
constexpr int kWalkSteps[4] = {0, 1, 2, -1};

Image person(const Look& look, const Pose& pose, Hands* hands = nullptr) {
  Image chip(32, 48);
  Hands h = drawPerson(chip, look, pose);
  if (hands) *hands = h;
  return chip;
}

// Rings the figure with light that grows with power: a few sparks, a dotted ring, a solid ring,
// then a solid ring inside a second, white one.
void addGlow(Image& chip, int level) {
  static const Rgb colours[4] = {0xF8F0A0, 0xF8D860, 0xF8A830, 0xF87820};
  auto ring = [&chip](Rgb c, int every) {
    Image grown = chip;
    grown.outline(c);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 32; ++x)
        if (chip.at(x, y) == kMagenta && grown.at(x, y) != kMagenta && (x + y) % every == 0) chip.set(x, y, c);
  };
  ring(colours[level], level == 0 ? 3 : level == 1 ? 2 : 1);
  if (level == 3) ring(0xFFFFF0, 1);
}

// The comic anger sign: four bent strokes around a point, in red.
void angerMark(Image& chip, int x, int y, int size) {
  const Rgb red = 0xE02828;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      chip.rect(sx < 0 ? x - size - 1 : x + 1, sy < 0 ? y - 1 : y + 1, size + 1, 1, red);
      chip.rect(sx < 0 ? x - 1 : x + 1, sy < 0 ? y - size - 1 : y + 1, 1, size + 1, red);
    }
}

void speedLines(Image& chip, int facing, int frame) {
  Rgb c = 0xE8F0FF;
  for (int i = 0; i < 3; ++i) {
    int y = 20 + i * 7 + (frame + i) % 3;
    int len = 4 + (frame + i) % 2 * 3;
    if (facing == 0) chip.rect(1 + (frame % 2), y, len, 1, c);
    if (facing == 2) chip.rect(31 - (frame % 2) - len, y, len, 1, c);
  }
  if (facing == 1 || facing == 3) {
    int spread = 9 + frame % 2 * 2;
    drawPuff(chip, 16 - spread, 43 - frame % 2, 2 + frame % 2, 0xE8E4DC, 0xA8A49C);
    drawPuff(chip, 16 + spread, 43 - (frame + 1) % 2, 2 + (frame + 1) % 2, 0xE8E4DC, 0xA8A49C);
  } else {
    int bx = facing == 0 ? 6 - frame % 2 * 2 : 26 + frame % 2 * 2;
    drawPuff(chip, bx, 43, 2 + frame % 2, 0xE8E4DC, 0xA8A49C);
  }
}

// Lying flat, face down, after the last life: drawn across the lower half. The landing frame
// raises dust at both ends; the lying frames circle stars over her head.
Image collapsed(const Look& L, int frame, bool landing) {
  Image chip(32, 48);
  chip.ellipse(32, 86, 28, 6, 0x282C3C);
  Image fig(32, 48);
  int up = landing ? 1 : 0;
  fig.rect(10, 36 - up, 12, 6, L.top);  // body
  fig.rect(11, 35 - up, 9, 2, L.shirt);
  if (L.skirt) fig.rect(20, 36 - up, 4, 6, L.bottom);
  fig.rect(23, 37, 5, 2, L.legs);  // legs
  fig.rect(23, 40, 5, 2, L.legs);
  fig.rect(28, 37 - up, 2, 2, L.shoes);
  fig.rect(28, 40 - up, 2, 2, L.shoes);
  fig.rect(7, 42, 5, 2, L.sleeves);  // arm flung out
  fig.rect(4, 42, 3, 2, L.skin);
  fig.ellipse(13, 77 - 2 * up, 10, 10, L.hair);  // head, seen from the back
  fig.disc(4, 36 - up, 2, L.hair);
  fig.outline(L.outline);
  chip.blit(fig, 0, 0);
  if (landing) {
    drawPuff(chip, 3, 44, 2, 0xE8E4DC, 0xA8A49C);
    drawPuff(chip, 29, 43, 2, 0xE8E4DC, 0xA8A49C);
    drawPuff(chip, 16, 45, 1, 0xE8E4DC, 0xA8A49C);
    return chip;
  }
  static const Point ring[4] = {{3, 24}, {8, 21}, {13, 24}, {8, 28}};
  for (int i = 0; i < 3; ++i) {
    Point p = ring[(frame + i) % 4];
    drawSparkle(chip, p.x + 1, p.y, i == 0 ? 2 : 1, i == 0 ? 0xFFE040 : 0xFFF4B0);
  }
  return chip;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Turns a figure about a pivot (sin and cos scaled by 1024), nearest pixel only so no edge
// colour is ever invented; positive angles tip the top towards the left.
Image tipped(const Image& fig, Point pivot, int sin1024, int cos1024) {
  Image out(fig.width(), fig.height());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      int dx = x - pivot.x, dy = y - pivot.y;
      int sx = pivot.x + floorDiv(dx * cos1024 - dy * sin1024 + 512, 1024);
      int sy = pivot.y + floorDiv(dx * sin1024 + dy * cos1024 + 512, 1024);
      if (sx >= 0 && sy >= 0 && sx < fig.width() && sy < fig.height()) out.set(x, y, fig.at(sx, sy));
    }
  return out;
}

// 36..43: hit, staggering, knees giving way, kneeling, toppling sideways and landing.
Chips collapseChips(const Look& look) {
  Chips out;
  struct Stagger {
    int crouch, tremble;
    bool armsUp, sweat;
  };
  static const Stagger standing[4] = {{0, -1, true, true}, {2, 1, true, true}, {5, -1, false, true}, {9, 0, false, false}};
  for (const Stagger& s : standing) {
    Pose p;
    p.facing = 1;
    p.crouch = s.crouch;
    p.tremble = s.tremble;
    p.armsUp = s.armsUp;
    p.step = s.crouch == 5 ? 2 : 0;
    Image chip(32, 48);
    drawPerson(chip, look, p);
    if (s.sweat) chip.rect(22, 8 + s.crouch, 2, 3, 0x88C8F8);  // a drop of cold sweat
    out.push_back(chip);
  }
  // The kneeling figure tips over to the left about her knees, 20°, 40° and 60°.
  static const int sines[3] = {350, 658, 887}, cosines[3] = {962, 784, 512};
  for (int i = 0; i < 3; ++i) {
    Pose p;
    p.facing = 1;
    p.crouch = 9;
    Image fig(32, 48);
    drawPerson(fig, look, p);
    fig.recolor(kShadow, kMagenta);  // the shadow stays on the floor; it is redrawn below
    int shift = 3 + 3 * i;
    Image moved(32, 48);
    moved.blit(fig.crop(0, 0, 32 - shift, 48), shift, 0);
    Image chip(32, 48);
    chip.ellipse(2 * (16 + shift) - 4 * (i + 1), 89, 10 + 6 * i, 4, kShadow);
    chip.blit(tipped(moved, {16 + shift, 44}, sines[i], cosines[i]), 0, 0);
    out.push_back(chip);
  }
  out.push_back(collapsed(look, 0, true));
  return out;
}

}  // namespace

Chips familyChips(const Look& look) {
  Chips out;
  for (int f = 0; f < 4; ++f)
    for (int k = 0; k < 4; ++k) {
      Pose p;
      p.facing = f;
      p.step = kWalkSteps[k];
      out.push_back(person(look, p));
    }
  return out;
}

Chips playerChips(const Look& look) {
  Chips out = familyChips(look);
  for (int f = 0; f < 4; ++f)  // 16..31: dashing, a low slide
    for (int k = 0; k < 4; ++k) {
      Pose p;
      p.facing = f;
      p.crouch = 6 + k % 2;
      p.lean = 3;
      p.slide = true;
      p.armsBack = true;
      Image chip = person(look, p);
      speedLines(chip, f, k);
      out.push_back(chip);
    }
  // 32..35: halfway through a quarter turn, a diagonal view between facing f and f + 1
  // (right-down, down-left, left-up, up-right).
  static const int turnFacing[4] = {1, 1, 3, 3}, turnSide[4] = {1, -1, -1, 1};
  for (int f = 0; f < 4; ++f) {
    Pose p;
    p.facing = turnFacing[f];
    p.quarter = turnSide[f];
    out.push_back(person(look, p));
  }
  for (Image& chip : collapseChips(look)) out.push_back(chip);  // 36..43
  for (int k = 0; k < 4; ++k) out.push_back(collapsed(look, k, false));  // 44..47 loop
  for (int f = 0; f < 4; ++f)  // 48..63: charging, tension rising with power
    for (int k = 0; k < 4; ++k) {
      Pose p;
      p.facing = f;
      p.crouch = 1 + k;
      p.lean = -1;
      p.armsBack = true;
      p.tremble = k == 3 ? (f % 2 ? 1 : -1) : 0;
      Image chip = person(look, p);
      addGlow(chip, k);
      if (k >= 1) drawSparkle(chip, 4 + 2 * k, 14 - k, 1 + k / 2, 0xFFF8C0);
      if (k >= 2) drawSparkle(chip, 27 - k, 26 + k, 1 + k / 3, 0xFFF8C0);
      out.push_back(chip);
    }
  return out;
}

Chips ghostManChips(const Look& look) {
  Chips out = familyChips(look);
  for (int f = 0; f < 4; ++f)  // 16..31: the same, the fire ball in hand
    for (int k = 0; k < 4; ++k) {
      Pose p;
      p.facing = f;
      p.step = kWalkSteps[k];
      Hands h;
      Image chip = person(look, p, &h);
      Point at = f == 1 ? h.right : f == 3 ? h.left : h.right;
      drawFlame(chip, at.x, at.y - 3, 3, k);
      out.push_back(chip);
    }
  for (int k = 0; k < 8; ++k) {  // 32..39: lifts the ball over his head and drops it
    Pose p;
    p.facing = 1;
    Image chip(32, 48);
    if (k < 2) {
      p.guard = 3 + 2 * k;
    } else if (k < 6) {
      p.armsUp = true;
      p.crouch = k == 5 ? 2 : 0;
    } else {
      p.crouch = k == 6 ? 3 : 0;
    }
    Hands h;
    chip = person(look, p, &h);
    // The ball rises to just over his hair and flickers there, its tip inside the frame.
    if (k < 2) drawFlame(chip, 16, 12 - k, 3, k);
    else if (k < 5) drawFlame(chip, 16, 10, 3, k);
    else if (k == 5) drawFlame(chip, 16, 14, 3, k);
    else if (k == 6) drawFlame(chip, 16, 40, 3, k);
    out.push_back(chip);
  }
  return out;
}

Chips machoManChips(const Look& look) {
  Chips out = familyChips(look);
  for (int k = 0; k < 7; ++k) {  // 16..22: the guard comes up
    Pose p;
    p.facing = 1;
    p.crouch = 1 + k / 3;
    p.guard = k;
    p.wide = k >= 3;
    out.push_back(person(look, p));
  }
  static const int shake[6] = {0, 1, 0, -1, 0, 1};
  for (int k = 0; k < 6; ++k) {  // 23..28: guard held, flexing
    Pose p;
    p.facing = 1;
    p.crouch = 3;
    p.guard = 6;
    p.wide = true;
    p.tremble = shake[k];
    Image chip = person(look, p);
    drawSparkle(chip, 5 + (k % 3) * 11, 6 + (k % 2) * 3, 1 + (k % 2), 0xFFFFFF);
    if (k % 2 == 0) chip.rect(25, 12 + k, 1, 3, 0x88C8F8);
    out.push_back(chip);
  }
  return out;
}

Chips otuboneChips(const Look& look) {
  Chips out = familyChips(look);
  for (int f = 0; f < 4; ++f)  // 16..31: rushing, bent forward
    for (int k = 0; k < 4; ++k) {
      Pose p;
      p.facing = f;
      p.crouch = 2;
      p.lean = 4;
      p.step = k % 2 ? 1 : -1;
      p.armSwing = k % 2 ? 2 : -2;
      Image chip = person(look, p);
      speedLines(chip, f, k);
      out.push_back(chip);
    }
  // 32..35: winding up: she draws herself up, fists on her hips, stamps, then sinks low and
  // shakes with anger, steam rising.
  struct WindUp {
    int crouch, step, tremble, anger;
    bool wide;
  };
  static const WindUp windUp[4] = {{-1, 0, 0, 0, false}, {0, 1, 0, 1, false}, {4, 0, -1, 1, true}, {4, 0, 1, 2, true}};
  for (int k = 0; k < 4; ++k) {
    const WindUp& w = windUp[k];
    Pose p;
    p.facing = 1;
    p.crouch = w.crouch;
    p.akimbo = !w.wide;
    p.step = w.step;
    p.tremble = w.tremble;
    p.wide = w.wide;
    p.armsBack = w.wide;
    p.lean = w.wide ? 3 : 0;
    Image chip = person(look, p);
    int top = 4 + w.crouch;  // the steam clears the top of the frame
    drawPuff(chip, 9 - k % 2, top - k / 2, 1 + k / 2, 0xF4F4F4, 0xB0B0B8);
    drawPuff(chip, 23 + k % 2, top + 1 - k / 2, 1 + (k + 1) / 2, 0xF4F4F4, 0xB0B0B8);
    if (w.anger) angerMark(chip, 24, 11 + w.crouch, w.anger);
    if (w.step) drawPuff(chip, 12, 43, 1, 0xE8E4DC, 0xA8A49C);  // the stamp raises dust
    out.push_back(chip);
  }
  return out;
}

Chips dummyDollChips(const KeyValues& kv) {
  Rgb wood = static_cast<Rgb>(std::stoul(kv.get("skin", "E6D2AC"), nullptr, 16));
  Rgb stand = static_cast<Rgb>(std::stoul(kv.get("stand", "6A6A72"), nullptr, 16));
  Rgb mark = static_cast<Rgb>(std::stoul(kv.get("mark", "D03030"), nullptr, 16));
  Rgb line = static_cast<Rgb>(std::stoul(kv.get("outline", "4A3A28"), nullptr, 16));
  static const int tilt[4] = {0, -2, 0, 2};  // pushed: it wobbles on its stand
  Chips out;
  for (int f = 0; f < 4; ++f)
    for (int k = 0; k < 4; ++k) {
      Image chip(32, 48);
      chip.ellipse(32, 89, 20, 5, 0x282C3C);
      Image fig(32, 48);
      int t = tilt[k], bob = k == 2 ? -1 : 0;
      bool side = f == 0 || f == 2;
      fig.ellipse(32, 88, 16, 5, stand);              // round base
      fig.thickLine(16, 43, 16 + t, 30 + bob, 2, stand);  // pole
      int hw = side ? 4 : 6;
      int bx = 16 + t;
      fig.polygon({{bx - hw, 15 + bob}, {bx + hw - 1, 15 + bob}, {bx + hw - 2, 23 + bob}, {bx + hw, 31 + bob},
                   {bx - hw - 1, 31 + bob}, {bx - hw + 1, 23 + bob}}, wood);
      fig.rect(bx - 1, 12 + bob, 2, 3, shade(wood, 85));   // neck
      fig.disc(bx, 8 + bob, 4, wood);                      // blank head
      fig.set(bx - 2, 6 + bob, shade(wood, 120));
      if (f == 1) {  // the target on its chest faces the viewer
        fig.disc(bx, 22 + bob, 3, mark);
        fig.disc(bx, 22 + bob, 1, 0xF8F0E0);
        fig.set(bx, 22 + bob, mark);
      } else if (f == 3) {
        fig.rect(bx, 16 + bob, 1, 14, shade(wood, 80));  // seam on its back
      } else {
        fig.rect(bx + hw - 2, 20 + bob, 2, 5, mark);  // the target's edge
      }
      fig.rect(bx - hw - 1, 17 + bob, 2, 4, shade(wood, 90));  // arm stubs
      fig.rect(bx + hw - 1, 17 + bob, 2, 4, shade(wood, 90));
      fig.outline(line);
      if (f == 2) fig = fig.mirrored();
      chip.blit(fig, 0, 0);
      out.push_back(chip);
    }
  return out;
}

}  // namespace art
