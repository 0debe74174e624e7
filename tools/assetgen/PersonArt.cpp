/*
 * Builds a Look from key/value text and paints one person from a Look and a Pose. The figure is
 * composed on an empty 32 × 48 canvas: body, head, outline, ghost thinning, then mirroring. The
 * ground shadow goes straight onto the target before the canvas is blitted over it. The hand
 * positions returned come from the same Frame that placed the body.
 */
#include "PersonArt.h"

#include <algorithm>

#include "PersonParts.h"

namespace art {
namespace {

using person::kCx;
using person::kSole;

// An empty value or "none" gives the fallback and sets present to false. Other text is read as
// hex, and std::stoul throws if it does not start with a hex number.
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

// A ghost is see-through: his legs thin out into the floor and a faint dotted haze rings him.
void makeGhostly(Image& fig) {
  // Rows 38 to 42 lose every second pixel in a checkerboard; below them one in four stays, where
  // (x + y) % 4 is 1.
  for (int y = 38; y < 48; ++y)
    for (int x = 0; x < 32; ++x)
      if (((x + y) & 1) == 0 || (y > 42 && ((x + y) % 4) != 1)) fig.set(x, y, kMagenta);
  Image haze = fig;
  haze.outline(0xB8D4F4);
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 32; ++x)
      if (fig.at(x, y) == kMagenta && haze.at(x, y) != kMagenta && ((x + y) & 1) == 0) fig.set(x, y, haze.at(x, y));
}

}  // namespace

Look Look::fromKeys(const KeyValues& kv) {
  Look L;
  L.skin = colour(kv, "skin", L.skin);
  L.hair = colour(kv, "hair", L.hair);
  L.top = colour(kv, "top", L.top);
  L.shirt = colour(kv, "shirt", L.shirt);
  bool sleeves = false;
  // Top must be read before this, as missing sleeves take its colour. Bare arms need the word
  // "none".
  L.sleeves = colour(kv, "sleeves", L.top, &sleeves);
  L.bareArms = !sleeves && kv.get("sleeves") == "none";
  L.bottom = colour(kv, "bottom", L.bottom);
  L.legs = colour(kv, "legs", L.skin);
  L.shoes = colour(kv, "shoes", L.shoes);
  L.outline = colour(kv, "outline", L.outline);
  // The has flags are needed because 0 is also a real colour: "000000" gives a black tie.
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
  person::Frame f;
  f.cx = kCx + P.tremble;
  f.hw = 5 + (L.build + 1) / 2;
  int bob = P.step == 2 ? -1 : 0;
  f.shoulder = 21 - L.height + P.crouch + bob;
  const bool profile = P.facing == 0 || P.facing == 2;
  // Leaning towards or away from the viewer shows as the head dipping over the chest.
  f.headCy = f.shoulder - 6 + L.slump + (profile ? 0 : std::max(0, P.lean) / 2);
  const bool quarter = !profile && P.quarter != 0;
  person::Frame head = f;
  if (profile) {
    f.cx += P.lean;
    head.cx = f.cx + 1;
    person::drawProfile(fig, L, P, f);
    person::drawHead(fig, L, P, head);
  } else if (quarter) {
    head.cx = f.cx + (P.facing == 3 ? 0 : 1);
    person::drawThreeQuarter(fig, L, P, f);
    person::drawQuarterHead(fig, L, P, head);
  } else {
    person::drawFrontBack(fig, L, P, f);
    person::drawHead(fig, L, P, head);
  }
  // Outlined while the legs are still solid, so the line follows the whole figure and not the gaps
  // made for a ghost.
  fig.outline(L.outline);
  if (L.ghost) makeGhostly(fig);
  const bool mirror = P.facing == 2 || (quarter && P.quarter < 0);
  if (mirror) fig = fig.mirrored();
  if (!L.ghost) drawGroundShadow(img, kCx, 8 + 2 * L.build);
  img.blit(fig, 0, 0);
  Hands h;
  int hy = f.shoulder + 11;
  if (profile) {
    int hx = f.cx + (P.armsBack ? -5 : 2);
    // The same flip as the canvas gets: column 18 becomes 13.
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
