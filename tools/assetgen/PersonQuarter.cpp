#include "PersonParts.h"

namespace art::person {

// A diagonal view, turned from the front (or back) towards the right of the picture: the body
// narrows, its far side falls into shadow, the near shoulder comes forward and the far arm
// mostly hides behind the body; both feet point the way she is turning.
void drawThreeQuarter(Image& img, const Look& L, const Pose& P, const Frame& f) {
  const bool back = P.facing == 3;
  const int cx = f.cx, hw = f.hw;
  const int hipY = hipRow(f);
  const int legW = legWidth(L), armW = armWidth(L);
  const Rgb sleeve = sleeveColour(L);
  const int left = cx - hw + 1, right = cx + hw - 1;  // torso columns [left, right)
  const int torsoH = hipY - f.shoulder + 1;

  drawLeg(img, L, cx + 1, hipY, cx + 2, kSole - 1, 1, legW);  // far leg, a row further away
  drawLeg(img, L, cx - 3, hipY, cx - 3, kSole, 1, legW);

  img.rect(right - 2, f.shoulder + 2, armW + 1, 9, shade(sleeve, 80));  // far arm
  img.rect(right - 1, f.shoulder + 11, armW, 2, shade(L.skin, 90));

  img.rect(left, f.shoulder, right - left, torsoH, L.top);
  if (L.belly) img.ellipse(2 * cx + 2, 2 * (f.shoulder + torsoH / 2 + 2), 2 * hw + 1, torsoH - 2, L.top);
  img.rect(right - 2, f.shoulder + 1, 2, torsoH - 1, shade(L.top, 78));  // the far side
  img.rect(right - 2, f.shoulder, 2, 1, kMagenta);                    // far shoulder drops back
  img.rect(left - 1, f.shoulder + 1, 2, 3, L.bareArms ? L.skin : sleeve);  // near shoulder forward
  if (!back) {
    img.polygon({{cx - 1, f.shoulder}, {cx + 3, f.shoulder}, {cx + 2, f.shoulder + 4}, {cx + 1, f.shoulder + 4}}, L.shirt);
    if (L.hasTie) img.rect(cx + 1, f.shoulder + 1, 2, 8, L.tie);
    if (L.hasAccent) img.rect(cx + 1, f.shoulder + 1, 2, 2, L.accent);
    if (!L.skirt && !L.belly) img.rect(left, hipY - 2, right - left, 1, shade(L.top, 70));
  } else {
    img.rect(cx - 3, f.shoulder, 3, 1, L.shirt);
    img.rect(cx - 1, f.shoulder + 2, 1, torsoH - 4, shade(L.top, 85));  // seam
  }
  if (L.skirt) {
    img.polygon({{left, hipY - 2}, {right - 1, hipY - 2}, {right + 2, hipY + 5}, {left - 2, hipY + 5}}, L.bottom);
    img.line(right - 1, hipY - 1, right + 1, hipY + 4, shade(L.bottom, 75));
  }
  int ax = left - armW + 1;  // near arm, hanging in front of the body's edge
  img.rect(ax, f.shoulder + 2, armW, 9, sleeve);
  img.rect(ax, f.shoulder + 11, armW, 2, L.skin);
}

}  // namespace art::person
