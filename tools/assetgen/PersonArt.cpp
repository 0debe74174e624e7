#include "PersonArt.h"

#include <algorithm>

namespace art {
namespace {

Rgb colour(const KeyValues& kv, const char* key, Rgb fallback, bool* present = nullptr) {
  std::string v = kv.get(key);
  bool ok = !v.empty() && v != "none";
  if (present) *present = ok;
  return ok ? static_cast<Rgb>(std::stoul(v, nullptr, 16)) : fallback;
}

Hair hairFromName(const std::string& s) {
  if (s == "bun") return Hair::Bun;
  if (s == "bald") return Hair::Bald;
  if (s == "perm") return Hair::Perm;
  if (s == "bob") return Hair::Bob;
  if (s == "slick") return Hair::Slick;
  return Hair::Short;
}

constexpr int kCx = 16;
constexpr int kLegTop = 33;  // hips
constexpr int kSole = 45;    // last row of the shoes

struct Frame {
  int shoulder;  // top row of the torso
  int headCy;    // head centre row
  int cx;        // centre column of the upper body
  int hw;        // half width of the torso
};

void drawHead(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const int cy = f.headCy, cx = f.cx;
  const bool back = P.facing == 3, side = P.facing == 0;
  Rgb hairDark = shade(L.hair, 75);
  // Hair behind the head first (long styles fall over the shoulders).
  if (L.hairStyle == Hair::Bob) img.rect(cx - 6, cy - 2, 12, 9, L.hair);
  if (L.hairStyle == Hair::Perm) {
    img.ellipse(2 * cx + 1, 2 * cy - 1, 17, 15, L.hair);
    for (int i = 0; i < 7; ++i) img.set(cx - 6 + 2 * i, cy - 6 + (i % 2) * 2, hairDark);
  }
  // The face.
  img.ellipse(2 * cx + 1, 2 * cy + 1, 11, 12, L.skin);
  int t = P.turn;
  if (side) t = 2;
  if (back) {
    if (L.hairStyle == Hair::Bald) {
      img.rect(cx - 5, cy, 11, 3, L.hair);
    } else {
      img.ellipse(2 * cx + 1, 2 * cy + 1, 11, 12, L.hair);
      img.line(cx - 3 + t, cy + 4, cx + 3 + t, cy + 4, hairDark);
    }
  } else {
    // Hair over the top of the face; in profile it covers the back of the head.
    switch (L.hairStyle) {
      case Hair::Bald:
        img.rect(cx - 5 - (t > 0 ? 0 : 0), cy - 1, 2, 3, L.hair);
        img.rect(cx + 4, cy - 1, 2, 3, side ? L.skin : L.hair);
        if (side) img.rect(cx - 5, cy - 2, 4, 4, L.hair);
        img.set(cx - 2 + t, cy - 4, shade(L.skin, 125));
        img.set(cx - 1 + t, cy - 4, shade(L.skin, 125));
        break;
      case Hair::Perm:
        img.ellipse(2 * cx + 1, 2 * cy - 7, 13, 7, L.hair);
        if (side) img.ellipse(2 * cx - 7, 2 * cy + 1, 9, 13, L.hair);
        break;
      default:
        img.ellipse(2 * cx + 1, 2 * cy - 5, 12, 7, L.hair);
        if (!side) {
          img.rect(cx - 5, cy - 2, 2, L.hairStyle == Hair::Bob ? 8 : 3, L.hair);
          img.rect(cx + 4, cy - 2, 2, L.hairStyle == Hair::Bob ? 8 : 3, L.hair);
        } else {
          img.ellipse(2 * cx - 5, 2 * cy + 1, 8, 11, L.hair);
          if (L.hairStyle == Hair::Bob) img.rect(cx - 6, cy, 5, 6, L.hair);
        }
        if (L.hairStyle == Hair::Slick) img.line(cx - 4 + t, cy - 3, cx + 3 + t, cy - 4, shade(L.hair, 140));
        break;
    }
    // Eyes, mouth.
    Rgb eye = 0x1A1418;
    if (side) {
      img.rect(cx + 3, cy + 1, 1, 2, eye);
      img.set(cx + 6, cy + 2, shade(L.skin, 85));
      img.rect(cx + 2, cy + 4, 2, 1, shade(L.skin, 70));
      if (L.hasGlasses) img.frame(cx + 2, cy, 4, 4, L.glasses);
      if (L.hasMoustache) img.rect(cx + 2, cy + 3, 3, 1, L.moustache);
    } else {
      int ex = cx + t;
      img.rect(ex - 3, cy + 1, 1, 2, eye);
      img.rect(ex + 2, cy + 1, 1, 2, eye);
      img.set(ex - 4, cy + 3, mix(L.skin, 0xF07070, 35));  // cheeks
      img.set(ex + 3, cy + 3, mix(L.skin, 0xF07070, 35));
      img.rect(ex - 1, cy + 4, 2, 1, shade(L.skin, 65));
      if (L.hasGlasses) {
        img.frame(ex - 4, cy, 3, 4, L.glasses);
        img.frame(ex + 1, cy, 3, 4, L.glasses);
        img.set(ex - 1, cy + 1, L.glasses);
        img.set(ex, cy + 1, L.glasses);
      }
      if (L.hasMoustache) img.rect(ex - 2, cy + 3, 4, 1, L.moustache);
      if (L.hasAccent && L.hairStyle == Hair::Bun) {}
    }
  }
  if (L.hasHeadband) img.rect(cx - 5, cy - 3, 11, 2, L.headband);
  // The bun sits high at the back.
  if (L.hairStyle == Hair::Bun) {
    int bx = side ? cx - 4 : cx + (back ? 0 : t / 2);
    img.disc(bx, cy - 6, 2, L.hair);
    img.set(bx - 1, cy - 7, shade(L.hair, 150));
  }
}

// One leg from the hip (x, kLegTop) to a foot at (footX, footY); profile feet point along `dir`.
void drawLeg(Image& img, const Look& L, int hipX, int hipY, int footX, int footY, int dir, int width) {
  Rgb legColour = L.skirt ? L.legs : L.bottom;
  for (int i = 0; i < width; ++i) img.line(hipX + i, hipY, footX + i, footY - 2, legColour);
  if (dir == 0) {
    img.rect(footX - (width > 3 ? 0 : 0), footY - 2, width, 3, L.shoes);
  } else {
    int x0 = dir > 0 ? footX : footX - 2;
    img.rect(x0, footY - 1, width + 2, 2, L.shoes);
    img.rect(footX, footY - 2, width, 1, L.shoes);
  }
}

void drawFrontBack(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const bool back = P.facing == 3;
  const int cx = f.cx, hw = f.hw;
  const int hipY = std::max(kLegTop, f.shoulder + 10);
  // Legs: in a stride the forward foot reaches lower, the other is lifted.
  int lift[2] = {0, 0};
  if (P.step == 1) lift[1] = 3;
  if (P.step == -1) lift[0] = 3;
  int spread = L.build > 1 ? 3 : 2;
  int legW = L.build > 1 ? 4 : 3;
  if (L.skirt) legW = 2;
  for (int side = 0; side < 2; ++side) {
    int hx = side == 0 ? cx - spread - legW + 1 : cx + spread - 1;
    int footX = hx + (P.step == 2 ? (side == 0 ? 1 : -1) : 0) + (lift[side] ? (side == 0 ? 1 : -1) : 0);
    drawLeg(img, L, hx, hipY, footX, kSole - lift[side], 0, legW + (L.skirt ? 0 : 0));
  }
  // Torso.
  int torsoH = hipY - f.shoulder + 1;
  img.rect(cx - hw, f.shoulder, 2 * hw, torsoH, L.top);
  img.set(cx - hw, f.shoulder, kMagenta);
  img.set(cx + hw - 1, f.shoulder, kMagenta);
  if (L.belly) img.ellipse(2 * cx, 2 * (f.shoulder + torsoH / 2 + 2), 2 * hw + 2, torsoH - 2, L.top);
  if (!back) {
    // Collar or blouse front, tie.
    img.polygon({{cx - 3, f.shoulder}, {cx + 2, f.shoulder}, {cx, f.shoulder + 4}, {cx - 1, f.shoulder + 4}}, L.shirt);
    if (L.hasTie) img.rect(cx - 1, f.shoulder + 1, 2, 8, L.tie);
    if (L.hasAccent) img.rect(cx - 1, f.shoulder + 1, 2, 2, L.accent);
    if (!L.skirt && !L.belly) img.rect(cx - hw, hipY - 2, 2 * hw, 1, shade(L.top, 70));  // belt
  } else {
    img.rect(cx - 2, f.shoulder, 4, 1, L.shirt);
    img.rect(cx, f.shoulder + 2, 1, torsoH - 4, shade(L.top, 85));  // seam
  }
  if (L.skirt) img.polygon({{cx - hw, hipY - 2}, {cx + hw - 1, hipY - 2}, {cx + hw + 1, hipY + 5}, {cx - hw - 2, hipY + 5}}, L.bottom);
  if (L.bareArms) {
    img.rect(cx - hw, f.shoulder, 2, 2, L.skin);
    img.rect(cx + hw - 2, f.shoulder, 2, 2, L.skin);
  }
  // Arms.
  Rgb sleeve = L.bareArms ? L.skin : L.sleeves;
  int armW = L.build > 1 ? 3 : 2;
  for (int side = 0; side < 2; ++side) {
    int sx = side == 0 ? cx - hw - armW : cx + hw;
    int dir = side == 0 ? -1 : 1;
    if (P.guard > 0 || P.armsUp) {
      // Forearms raised: upper arm out, forearm up before the face.
      int rise = P.armsUp ? 6 : P.guard;
      int handY = f.shoulder + 8 - 2 * rise;
      int handX = P.armsUp ? sx + dir : (side == 0 ? cx - 4 : cx + 1);
      img.thickLine(sx + armW / 2, f.shoulder + 2, sx + dir * 2, f.shoulder + 6, armW, sleeve);
      img.thickLine(sx + dir * 2, f.shoulder + 6, handX + 1, handY + 1, armW, sleeve);
      img.rect(handX, handY, 3, 3, L.skin);
      continue;
    }
    int swing = (P.step == 1 || P.step == -1) ? ((side == 0) == (P.step == 1) ? 1 : -1) : 0;
    swing += side == 0 ? P.armSwing : -P.armSwing;
    int len = 10 - (swing > 0 ? 3 : 0) + (swing < 0 ? 1 : 0);
    int x = sx + (P.armsBack ? dir : 0) + (swing > 0 ? -dir : 0);
    img.rect(x, f.shoulder + 1, armW, len, sleeve);
    img.rect(x, f.shoulder + 1 + len, armW, 2, L.skin);
  }
}

void drawProfile(Image& img, const Look& L, const Pose& P, const Frame& f) {
  // Drawn facing right; the caller mirrors it for facing left.
  const int cx = f.cx;
  const int pw = 3 + (L.build + 1) / 2;
  const int hipY = std::max(kLegTop, f.shoulder + 10);
  const int hipX = cx - P.lean / 2;
  int legW = L.build > 1 ? 4 : 3;
  if (L.skirt) legW = 2;
  // Far leg, then near leg.
  int stride = 0;
  if (P.step == 1 || P.step == -1) stride = 4 + (L.build > 1 ? 1 : 0);
  int s = P.step == -1 ? -1 : 1;
  if (P.step == 2) {
    drawLeg(img, L, hipX - 1, hipY, hipX - 2, kSole - 2, 1, legW);
    drawLeg(img, L, hipX, hipY, hipX, kSole, 1, legW);
  } else {
    drawLeg(img, L, hipX - 1, hipY, hipX - 1 - s * stride, kSole, 1, legW);
    drawLeg(img, L, hipX, hipY, hipX + s * stride, kSole, 1, legW);
  }
  int torsoH = hipY - f.shoulder + 1;
  img.rect(cx - pw, f.shoulder, 2 * pw, torsoH, L.top);
  if (L.belly) img.ellipse(2 * cx + 3, 2 * (f.shoulder + torsoH / 2 + 2), 2 * pw + 3, torsoH - 1, L.top);
  img.rect(cx + pw - 2, f.shoulder, 2, 3, L.shirt);
  if (L.hasTie) img.rect(cx + pw - 1, f.shoulder + 2, 1, 6, L.tie);
  if (L.skirt) img.polygon({{cx - pw, hipY - 2}, {cx + pw - 1, hipY - 2}, {cx + pw + 1, hipY + 5}, {cx - pw - 2, hipY + 5}}, L.bottom);
  // Near arm swings against the near leg.
  Rgb sleeve = L.bareArms ? L.skin : L.sleeves;
  int armW = L.build > 1 ? 3 : 2;
  if (P.guard > 0 || P.armsUp) {
    int rise = P.armsUp ? 6 : P.guard;
    img.thickLine(cx, f.shoulder + 2, cx + 3, f.shoulder + 7, armW, sleeve);
    img.thickLine(cx + 3, f.shoulder + 7, cx + 4, f.shoulder + 8 - 2 * rise, armW, sleeve);
    img.rect(cx + 3, f.shoulder + 7 - 2 * rise, 3, 3, L.skin);
    return;
  }
  int swing = (P.step == 1 || P.step == -1) ? -s * 3 : 0;
  swing += P.armSwing;
  if (P.armsBack) swing = -5;
  int hx = cx + swing, hy = f.shoulder + 10 - (swing < -3 ? 2 : 0);
  img.thickLine(cx, f.shoulder + 2, hx, hy, armW, sleeve);
  img.rect(hx - 1, hy, 3, 2, L.skin);
}

}  // namespace

Look Look::fromKeys(const KeyValues& kv) {
  Look L;
  L.skin = colour(kv, "skin", L.skin);
  L.hair = colour(kv, "hair", L.hair);
  L.top = colour(kv, "top", L.top);
  L.shirt = colour(kv, "shirt", L.shirt);
  bool sleeves = false;
  L.sleeves = colour(kv, "sleeves", L.top, &sleeves);
  L.bareArms = !sleeves && kv.get("sleeves") == "none";
  L.bottom = colour(kv, "bottom", L.bottom);
  L.legs = colour(kv, "legs", L.skin);
  L.shoes = colour(kv, "shoes", L.shoes);
  L.outline = colour(kv, "outline", L.outline);
  L.tie = colour(kv, "tie", 0, &L.hasTie);
  L.glasses = colour(kv, "glasses", 0, &L.hasGlasses);
  L.accent = colour(kv, "accent", 0, &L.hasAccent);
  L.moustache = colour(kv, "moustache", 0, &L.hasMoustache);
  L.headband = colour(kv, "headband", 0, &L.hasHeadband);
  L.skirt = kv.getBool("skirt");
  L.belly = kv.getBool("belly");
  L.ghost = kv.getBool("ghost");
  L.hairStyle = hairFromName(kv.get("hairStyle"));
  L.build = kv.getInt("build");
  L.height = kv.getInt("height");
  L.slump = kv.getInt("slump");
  return L;
}

void drawGroundShadow(Image& chip, int cx, int width) {
  chip.ellipse(2 * cx, 2 * kSole + 1, width + 2, 4, 0x282C3C);
}

Hands drawPerson(Image& img, const Look& L, const Pose& P) {
  Image fig(32, 48);
  Frame f;
  f.cx = kCx + P.tremble;
  f.hw = 5 + (L.build + 1) / 2;
  int bob = P.step == 2 ? -1 : 0;
  f.shoulder = 21 - L.height + P.crouch + bob + (P.facing == 0 || P.facing == 2 ? 0 : 0);
  f.headCy = f.shoulder - 6 + L.slump;
  Pose p = P;
  bool profile = P.facing == 0 || P.facing == 2;
  if (profile) {
    f.cx += P.lean;
    drawProfile(fig, L, p, f);
  } else {
    drawFrontBack(fig, L, p, f);
  }
  Frame head = f;
  if (profile) head.cx = f.cx + 1;
  drawHead(fig, L, p, head);
  fig.outline(L.outline);
  if (L.ghost) {
    // Fading legs: the lower body thins out into the floor.
    for (int y = 38; y < 48; ++y)
      for (int x = 0; x < 32; ++x)
        if (((x + y) & 1) == 0 || (y > 42 && ((x + y) % 4) != 1)) fig.set(x, y, kMagenta);
  }
  if (P.facing == 2) fig = fig.mirrored();
  if (!L.ghost) drawGroundShadow(img, kCx, 8 + 2 * L.build);
  img.blit(fig, 0, 0);
  Hands h;
  int hy = f.shoulder + 11;
  if (profile) {
    int hx = f.cx + (P.armsBack ? -5 : 2);
    if (P.facing == 2) hx = 31 - hx;
    h.left = h.right = {hx, hy};
  } else {
    h.left = {f.cx - f.hw - 1, hy};
    h.right = {f.cx + f.hw + 1, hy};
  }
  if (P.armsUp) h.left.y = h.right.y = f.shoulder - 4;
  return h;
}

}  // namespace art
