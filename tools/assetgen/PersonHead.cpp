/*
 * Paints the head over a finished body, either straight on, from behind, in profile or turned
 * halfway to the right. Both drawers place everything relative to the Frame's cx and headCy and
 * build it in layers: hair that falls behind, the skin oval, hair on top, the features, then
 * headband and bun. The order matters, as each layer covers part of the one before.
 */
#include "PersonParts.h"

namespace art::person {
namespace {

constexpr Rgb kEye = 0x1A1418;

Rgb cheek(const Look& L) { return mix(L.skin, 0xF07070, 35); }

// Long styles fall behind the head and over the shoulders.
void drawHairBehind(Image& img, const Look& L, int cx, int cy) {
  // Spans columns cx - 6 to cx + 5, down to row cy + 6. The skin oval painted next covers its
  // middle and leaves hair at the sides.
  if (L.hairStyle == Hair::Bob) img.rect(cx - 6, cy - 2, 12, 9, L.hair);
  if (L.hairStyle == Hair::Perm) {
    img.ellipse(2 * cx + 1, 2 * cy - 1, 17, 15, L.hair);
    Rgb dark = shade(L.hair, 75);
    // The dots alternate between rows cy - 6 and cy - 4 to suggest curls.
    for (int i = 0; i < 7; ++i) img.set(cx - 6 + 2 * i, cy - 6 + (i % 2) * 2, dark);
  }
}

// Does nothing for other styles, so callers need not check. They choose bx to suit the view.
void drawBun(Image& img, const Look& L, int bx, int cy) {
  if (L.hairStyle != Hair::Bun) return;
  img.disc(bx, cy - 6, 2, L.hair);
  img.set(bx - 1, cy - 7, shade(L.hair, 150));
}

}  // namespace

void drawHead(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const int cy = f.headCy, cx = f.cx;
  const bool back = P.facing == 3, side = P.facing == 0;
  Rgb hairDark = shade(L.hair, 75);
  drawHairBehind(img, L, cx, cy);
  img.ellipse(2 * cx + 1, 2 * cy + 1, 11, 12, L.skin);
  // The shift for face details and highlights: fixed at 2 in profile, otherwise the pose's turn.
  int t = side ? 2 : P.turn;
  if (back) {
    if (L.hairStyle == Hair::Bald) {
      img.rect(cx - 5, cy, 11, 3, L.hair);
    } else {
      // The same oval as the skin, so no skin shows from behind.
      img.ellipse(2 * cx + 1, 2 * cy + 1, 11, 12, L.hair);
      img.line(cx - 3 + t, cy + 4, cx + 3 + t, cy + 4, hairDark);
    }
  } else {
    // Hair over the top of the face; in profile it covers the back of the head.
    switch (L.hairStyle) {
      case Hair::Bald:
        img.rect(cx - 5, cy - 1, 2, 3, L.hair);
        // In profile this side is the face, so the tuft is painted in skin colour instead.
        img.rect(cx + 4, cy - 1, 2, 3, side ? L.skin : L.hair);
        if (side) img.rect(cx - 5, cy - 2, 4, 4, L.hair);
        img.set(cx - 2 + t, cy - 4, shade(L.skin, 125));
        img.set(cx - 1 + t, cy - 4, shade(L.skin, 125));
        break;
      case Hair::Perm:
        img.ellipse(2 * cx + 1, 2 * cy - 7, 13, 7, L.hair);
        // Sits four columns behind the hair on top, covering the back of the head.
        if (side) img.ellipse(2 * cx - 7, 2 * cy + 1, 9, 13, L.hair);
        break;
      // Short, Bun, Bob and Slick share this cap; Bob lengthens the side locks from 3 rows to 8.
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
    if (side) {
      img.rect(cx + 3, cy + 1, 1, 2, kEye);
      // The nose, one column beyond the skin oval, which ends at cx + 5.
      img.set(cx + 6, cy + 2, shade(L.skin, 85));
      img.rect(cx + 2, cy + 4, 2, 1, shade(L.skin, 70));
      if (L.hasGlasses) img.frame(cx + 2, cy, 4, 4, L.glasses);
      if (L.hasMoustache) img.rect(cx + 2, cy + 3, 3, 1, L.moustache);
    } else {
      // The features slide with the turn while the side locks stay put, which makes the head seem
      // to rotate. A turn of 3 moves the eyes from cx - 3 and cx + 2 to cx and cx + 5.
      int ex = cx + t;
      img.rect(ex - 3, cy + 1, 1, 2, kEye);
      img.rect(ex + 2, cy + 1, 1, 2, kEye);
      img.set(ex - 4, cy + 3, cheek(L));
      img.set(ex + 3, cy + 3, cheek(L));
      img.rect(ex - 1, cy + 4, 2, 1, shade(L.skin, 65));
      if (L.hasGlasses) {
        // Each frame is three columns wide with the eye in its middle column; the two pixels below
        // form the bridge.
        img.frame(ex - 4, cy, 3, 4, L.glasses);
        img.frame(ex + 1, cy, 3, 4, L.glasses);
        img.set(ex - 1, cy + 1, L.glasses);
        img.set(ex, cy + 1, L.glasses);
      }
      if (L.hasMoustache) img.rect(ex - 2, cy + 3, 4, 1, L.moustache);
    }
  }
  // Comes after the hair so that it lies on top, across the full width of the skin oval.
  if (L.hasHeadband) img.rect(cx - 5, cy - 3, 11, 2, L.headband);
  // The bun follows the turn at half the distance, rounded towards zero: a turn of 3 moves it by
  // 1, a turn of 1 not at all.
  drawBun(img, L, side ? cx - 4 : cx + (back ? 0 : t / 2), cy);
}

// Turned towards the right: in front the face sits right of centre with the far eye near the
// edge and hair over the back of the head; from behind only the right cheek and ear show.
void drawQuarterHead(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const int cy = f.headCy, cx = f.cx;
  const bool back = P.facing == 3;
  drawHairBehind(img, L, cx, cy);
  img.ellipse(2 * cx + 1, 2 * cy + 1, 11, 12, L.skin);
  if (back) {
    if (L.hairStyle == Hair::Bald) {
      // Two columns shorter than in the straight back view, leaving bare skin at cx + 4 for the
      // ear.
      img.rect(cx - 5, cy, 9, 3, L.hair);
    } else {
      // Lies one column left of the skin oval, so a thin strip of cheek stays visible on the
      // right.
      img.ellipse(2 * cx - 1, 2 * cy + 1, 11, 12, L.hair);
      img.line(cx - 4, cy + 4, cx + 1, cy + 4, shade(L.hair, 75));
    }
    img.rect(cx + 4, cy + 1, 1, 2, shade(L.skin, 85));  // ear
    img.set(cx + 5, cy + 3, cheek(L));
    if (L.hasGlasses) img.rect(cx + 3, cy, 3, 1, L.glasses);  // the temple arm
  } else {
    switch (L.hairStyle) {
      case Hair::Bald:
        img.rect(cx - 5, cy - 2, 3, 4, L.hair);
        img.set(cx, cy - 4, shade(L.skin, 125));
        break;
      case Hair::Perm:
        img.ellipse(2 * cx + 1, 2 * cy - 7, 13, 7, L.hair);
        img.ellipse(2 * cx - 5, 2 * cy + 1, 8, 12, L.hair);
        break;
      default:
        img.ellipse(2 * cx + 1, 2 * cy - 5, 12, 7, L.hair);
        img.ellipse(2 * cx - 7, 2 * cy + 1, 6, 10, L.hair);  // back of the head
        // The far side lock is shorter than in the front view, 2 rows or 7 for Bob.
        img.rect(cx + 4, cy - 2, 2, L.hairStyle == Hair::Bob ? 7 : 2, L.hair);
        if (L.hairStyle == Hair::Bob) img.rect(cx - 6, cy, 4, 6, L.hair);
        if (L.hairStyle == Hair::Slick) img.line(cx - 3, cy - 3, cx + 4, cy - 4, shade(L.hair, 140));
        break;
    }
    img.set(cx + 6, cy + 2, L.skin);  // the nose breaks the outline
    // The eyes stand four columns apart instead of five, since the turned face looks narrower.
    img.rect(cx, cy + 1, 1, 2, kEye);
    img.rect(cx + 4, cy + 1, 1, 2, kEye);
    img.set(cx - 1, cy + 3, cheek(L));
    img.rect(cx + 2, cy + 4, 2, 1, shade(L.skin, 65));
    if (L.hasGlasses) {
      img.frame(cx - 1, cy, 3, 4, L.glasses);
      img.frame(cx + 3, cy, 3, 4, L.glasses);
    }
    if (L.hasMoustache) img.rect(cx + 1, cy + 3, 4, 1, L.moustache);
  }
  if (L.hasHeadband) img.rect(cx - 5, cy - 3, 11, 2, L.headband);
  drawBun(img, L, back ? cx - 1 : cx - 3, cy);
}

}  // namespace art::person
