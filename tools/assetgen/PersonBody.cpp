/*
 * Paints the body below the head, seen straight from the front or back, or in profile facing
 * right. Both views take their rows and columns from the Frame and paint from back to front: legs,
 * torso, skirt, then the near arms, with later parts covering the joints of earlier ones. The pose
 * picks the leg and arm shapes, and the leg helpers are shared between the views.
 */
#include <algorithm>

#include "PersonParts.h"

namespace art::person {
namespace {

// Front and back views: the skirt hides the thighs, so the walk shows in the knees and feet
// below the hem: the lifted leg bends (its foot rises behind it), the planted one comes a row
// nearer the viewer, and while the legs pass each other the feet close in.
void drawFrontLegs(Image& img, const Look& L, const Pose& P, const Frame& f, int hipY) {
  const bool back = P.facing == 3;
  const int legW = legWidth(L);
  // Spread is the gap from the centre to each leg. With cx 16, spread 2 and legs 3 wide, the legs
  // fill columns 12 to 14 and 17 to 19, even on both sides of the torso's middle.
  const int spread = (L.build > 1 ? 3 : 2) + (P.slide || P.wide ? 3 : 0);
  for (int side = 0; side < 2; ++side) {
    const int out = side == 0 ? -1 : 1;
    const int hx = side == 0 ? f.cx - spread - legW + 1 : f.cx + spread - 1;
    // Side 0 is the left of the picture. Step 1 lifts the right leg and step -1 the left; in step
    // 2 neither counts as lifted or planted.
    const bool lifted = (P.step == 1 && side == 1) || (P.step == -1 && side == 0);
    const bool planted = (P.step == 1 || P.step == -1) && !lifted;
    if (P.slide || P.wide) {
      // Knees out, feet wide apart and flat: a low skid.
      drawBentLeg(img, L, {hx, hipY}, {hx + out * 2, hipY + 4}, {hx + out * 3, kSole - 2}, legW);
      // The shoe is one column wider than the leg, and the extra column lies on the outer side.
      img.rect(hx + out * 3 - (side == 0 ? 1 : 0), kSole - 2, legW + 1, 3, L.shoes);
    } else if (lifted) {
      Point foot{hx - out, kSole - 5};
      drawBentLeg(img, L, {hx, hipY}, {hx + out, hipY + (kSole - hipY) / 2}, foot, legW);
      img.rect(foot.x, foot.y, legW, 2, L.shoes);
      if (back) img.rect(foot.x, foot.y + 1, legW, 1, shade(L.shoes, 170));  // the sole
    } else if (planted) {
      drawLeg(img, L, hx, hipY, hx, kSole + 1, 0, legW);
      // Covers the same three rows as the shoe from drawLeg, but one column wider outwards.
      img.rect(hx - (side == 0 ? 1 : 0), kSole - 1, legW + 1, 3, L.shoes);
    } else if (P.step == 2) {
      // Each foot moves one column inwards, and the left one ends a row higher so the two do not
      // look level.
      drawLeg(img, L, hx, hipY, hx - out, kSole - (side == 0 ? 1 : 0), 0, legW);
    } else {
      drawLeg(img, L, hx, hipY, hx, kSole, 0, legW);
    }
  }
}

// The hem swings with the walk: it flares and rises over the lifted knee, narrows as the legs pass.
void drawFrontSkirt(Image& img, const Look& L, const Pose& P, const Frame& f, int hipY) {
  int flare[2] = {0, 0}, rise[2] = {0, 0};
  if (P.step == 1 || P.step == -1) {
    // Must name the same side that drawFrontLegs lifts, or the hem would rise over the wrong knee.
    int s = P.step == 1 ? 1 : 0;
    flare[s] = 1;
    rise[s] = 1;
    flare[1 - s] = -1;
  } else if (P.step == 2) {
    flare[0] = flare[1] = -1;
  } else if (P.slide) {
    flare[0] = flare[1] = 2;
  }
  const int cx = f.cx, hw = f.hw;
  // With cx 16, hw 5, hipY 33 and step 1, the hem runs from column 10 on row 38 up to column 23 on
  // row 37.
  img.polygon({{cx - hw, hipY - 2}, {cx + hw - 1, hipY - 2}, {cx + hw + 1 + flare[1], hipY + 5 - rise[1]},
               {cx - hw - 2 - flare[0], hipY + 5 - rise[0]}},
              L.bottom);
  img.line(cx - hw - 1 - flare[0], hipY + 4 - rise[0], cx + hw + flare[1], hipY + 4 - rise[1], shade(L.bottom, 80));
}

// The first matching pose wins for each arm: raised, akimbo, slide, then hanging. Raised arms
// therefore hide an akimbo or slide pose set at the same time.
void drawFrontArms(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const Rgb sleeve = sleeveColour(L);
  const int armW = armWidth(L), cx = f.cx, hw = f.hw;
  for (int side = 0; side < 2; ++side) {
    int sx = side == 0 ? cx - hw - armW : cx + hw;
    int dir = side == 0 ? -1 : 1;
    if (P.guard > 0 || P.armsUp) {
      // Forearms raised: upper arm out, forearm up before the face.
      int rise = P.armsUp ? 6 : P.guard;
      // Each guard step lifts the hand two rows: guard 1 puts it at shoulder + 6 and guard 6 at
      // shoulder - 4, the height armsUp uses.
      int handY = f.shoulder + 8 - 2 * rise;
      int handX = P.armsUp ? sx + dir : (side == 0 ? cx - 4 : cx + 1);
      img.thickLine(sx + armW / 2, f.shoulder + 2, sx + dir * 2, f.shoulder + 6, armW, sleeve);
      img.thickLine(sx + dir * 2, f.shoulder + 6, handX + 1, handY + 1, armW, sleeve);
      int fist = L.build > 1 ? 4 : 3;
      img.rect(handX - (side == 0 && fist > 3 ? 1 : 0), handY, fist, 3, L.skin);
      if (fist > 3) img.rect(handX - (side == 0 ? 1 : 0), handY + 1, fist, 1, shade(L.skin, 80));  // knuckles
      continue;
    }
    if (P.akimbo) {
      Point elbow{sx + dir * 3, f.shoulder + 5}, hand{side == 0 ? cx - hw : cx + hw - 2, f.shoulder + 9};
      img.thickLine(sx + armW / 2, f.shoulder + 1, elbow.x, elbow.y, armW, sleeve);
      img.thickLine(elbow.x, elbow.y, hand.x + 1, hand.y, armW, sleeve);
      img.rect(hand.x, hand.y - 1, 2, 3, L.skin);
      continue;
    }
    if (P.slide) {  // arms thrown out for balance
      int hx = sx + dir * 4, hy = f.shoulder + 7;
      img.thickLine(sx + armW / 2, f.shoulder + 2, hx, hy, armW, sleeve);
      img.rect(hx - 1, hy, 3, 2, L.skin);
      continue;
    }
    // In step 1 this gives 1 for the left arm and -1 for the right, so the arm opposite the lifted
    // leg comes forward. The other stride swaps them.
    int swing = (P.step == 1 || P.step == -1) ? ((side == 0) == (P.step == 1) ? 1 : -1) : 0;
    swing += side == 0 ? P.armSwing : -P.armSwing;
    // Seen from the front, a swing shows as length: 7 rows forward, 11 back, 10 at rest. Just the
    // sign of swing counts here, not its size.
    int len = 10 - (swing > 0 ? 3 : 0) + (swing < 0 ? 1 : 0);
    int x = sx + (P.armsBack ? dir : 0) + (swing > 0 ? -dir : 0);
    img.rect(x, f.shoulder + 1, armW, len, sleeve);
    img.rect(x, f.shoulder + 1 + len, armW, 2, L.skin);
  }
}

}  // namespace

void drawLeg(Image& img, const Look& L, int hipX, int hipY, int footX, int footY, int dir, int width) {
  // One line per column keeps the leg equally wide at any slant. It stops at the top row of the
  // shoe, which is painted over its end; footY is the last shoe row.
  for (int i = 0; i < width; ++i) img.line(hipX + i, hipY, footX + i, footY - 2, legColour(L));
  if (dir == 0) {
    img.rect(footX, footY - 2, width, 3, L.shoes);
  } else {
    // The sole is two columns longer than the leg, and the extra length points towards dir.
    int x0 = dir > 0 ? footX : footX - 2;
    img.rect(x0, footY - 1, width + 2, 2, L.shoes);
    img.rect(footX, footY - 2, width, 1, L.shoes);
  }
}

// Paints no shoe, so callers add one afterwards, over the end of the shin.
void drawBentLeg(Image& img, const Look& L, Point hip, Point knee, Point foot, int width) {
  for (int i = 0; i < width; ++i) {
    img.line(hip.x + i, hip.y, knee.x + i, knee.y, legColour(L));
    img.line(knee.x + i, knee.y, foot.x + i, foot.y, legColour(L));
  }
}

void drawFrontBack(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const bool back = P.facing == 3;
  const int cx = f.cx, hw = f.hw;
  // Hips stay on row 33 until the shoulders sink past row 23. A shoulder row of 25 moves them to
  // 35, which shortens the legs instead of squashing the torso.
  const int hipY = hipRow(f);
  drawFrontLegs(img, L, P, f, hipY);
  int torsoH = hipY - f.shoulder + 1;
  img.rect(cx - hw, f.shoulder, 2 * hw, torsoH, L.top);
  // Rounds the shoulders by clearing the two corner pixels. This has to come before the head is
  // drawn, or it would punch holes in long hair that hangs this low.
  img.set(cx - hw, f.shoulder, kMagenta);
  img.set(cx + hw - 1, f.shoulder, kMagenta);
  if (L.belly) img.ellipse(2 * cx, 2 * (f.shoulder + torsoH / 2 + 2), 2 * hw + 2, torsoH - 2, L.top);
  if (!back) {
    // Collar or blouse front, tie.
    img.polygon({{cx - 3, f.shoulder}, {cx + 2, f.shoulder}, {cx, f.shoulder + 4}, {cx - 1, f.shoulder + 4}}, L.shirt);
    if (L.hasTie) img.rect(cx - 1, f.shoulder + 1, 2, 8, L.tie);
    // Painted after the tie, so it covers the tie's top two rows when both are set.
    if (L.hasAccent) img.rect(cx - 1, f.shoulder + 1, 2, 2, L.accent);
    if (!L.skirt && !L.belly) img.rect(cx - hw, hipY - 2, 2 * hw, 1, shade(L.top, 70));  // belt
  } else {
    img.rect(cx - 2, f.shoulder, 4, 1, L.shirt);
    img.rect(cx, f.shoulder + 2, 1, torsoH - 4, shade(L.top, 85));  // seam
  }
  // Comes after the torso so that the waistband covers its lower edge.
  if (L.skirt) drawFrontSkirt(img, L, P, f, hipY);
  if (L.bareArms) {
    // Skin over the shoulder corners also refills the pixels cleared above.
    img.rect(cx - hw, f.shoulder, 2, 2, L.skin);
    img.rect(cx + hw - 2, f.shoulder, 2, 2, L.skin);
  }
  drawFrontArms(img, L, P, f);
}

// The far arm, painted in a slide, goes in before the torso and the near arm after it, so the body
// lies between them.
void drawProfile(Image& img, const Look& L, const Pose& P, const Frame& f) {
  // Drawn facing right; the caller mirrors it for facing left.
  const int cx = f.cx;
  const int pw = 3 + (L.build + 1) / 2;
  const int hipY = hipRow(f);
  // The caller has already moved cx by the whole lean. Taking half back keeps the hips behind the
  // chest: a lean of 4 shifts them by 2.
  const int hipX = cx - P.lean / 2;
  const int legW = legWidth(L);
  const Rgb sleeve = sleeveColour(L);
  const int armW = armWidth(L);
  int stride = 0;
  if (P.step == 1 || P.step == -1) stride = 4 + (L.build > 1 ? 1 : 0);
  int s = P.step == -1 ? -1 : 1;
  if (P.slide) {
    // Rear knee on the floor, front leg stretched out ahead with the toe up.
    drawBentLeg(img, L, {hipX - 1, hipY}, {hipX - 4, kSole - 1}, {hipX - 8, kSole - 1}, legW);
    img.rect(hipX - 10, kSole - 1, 4, 2, L.shoes);
    for (int i = 0; i < legW; ++i) img.line(hipX + i, hipY, hipX + 7 + i, kSole - 1, legColour(L));
    img.rect(hipX + 8, kSole - 3, 2, 3, L.shoes);
    img.rect(hipX + 7, kSole - 1, 4, 2, L.shoes);
    // The far arm reaches forward for balance, behind the body.
    img.thickLine(cx, f.shoulder + 2, cx + 6, f.shoulder + 5, armW, shade(sleeve, 85));
    img.rect(cx + 6, f.shoulder + 4, 2, 2, L.skin);
  } else if (P.step == 2) {
    drawLeg(img, L, hipX - 1, hipY, hipX - 2, kSole - 2, 1, legW);
    drawLeg(img, L, hipX, hipY, hipX, kSole, 1, legW);
  } else {
    // The far leg goes first so the near one overlaps it. Step 1 puts the near foot ahead and step
    // -1 the far foot; standing has stride 0, so s has no effect.
    drawLeg(img, L, hipX - 1, hipY, hipX - 1 - s * stride, kSole, 1, legW);
    drawLeg(img, L, hipX, hipY, hipX + s * stride, kSole, 1, legW);
  }
  int torsoH = hipY - f.shoulder + 1;
  img.rect(cx - pw, f.shoulder, 2 * pw, torsoH, L.top);
  // The centre is given in half pixels, so the + 3 pushes the belly one and a half columns
  // forward.
  if (L.belly) img.ellipse(2 * cx + 3, 2 * (f.shoulder + torsoH / 2 + 2), 2 * pw + 3, torsoH - 1, L.top);
  img.rect(cx + pw - 2, f.shoulder, 2, 3, L.shirt);
  if (L.hasTie) img.rect(cx + pw - 1, f.shoulder + 2, 1, 6, L.tie);
  if (L.skirt) {
    int swing = P.step == 1 || P.step == -1 ? 1 : 0;
    img.polygon({{cx - pw, hipY - 2}, {cx + pw - 1, hipY - 2}, {cx + pw + 1 + swing, hipY + 5},
                 {cx - pw - 2 - swing, hipY + 5}},
                L.bottom);
  }
  // Near arm swings against the near leg.
  if (P.guard > 0 || P.armsUp) {
    int rise = P.armsUp ? 6 : P.guard;
    img.thickLine(cx, f.shoulder + 2, cx + 3, f.shoulder + 7, armW, sleeve);
    img.thickLine(cx + 3, f.shoulder + 7, cx + 4, f.shoulder + 8 - 2 * rise, armW, sleeve);
    img.rect(cx + 3, f.shoulder + 7 - 2 * rise, 3, 3, L.skin);
    return;
  }
  int swing = (P.step == 1 || P.step == -1) ? -s * 3 : 0;
  swing += P.armSwing;
  // Replaces the stride and armSwing altogether. drawPerson uses the same -5 for its hand
  // position, so change both together.
  if (P.armsBack) swing = -5;
  // Arms swung back further than 3 columns end two rows higher; a plain stride stays at full
  // length.
  int hx = cx + swing, hy = f.shoulder + 10 - (swing < -3 ? 2 : 0);
  img.thickLine(cx, f.shoulder + 2, hx, hy, armW, sleeve);
  img.rect(hx - 1, hy, 3, 2, L.skin);
}

}  // namespace art::person
