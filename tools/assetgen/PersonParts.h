#pragma once
#include "PersonArt.h"

// Pieces shared by the person drawer's views (front/back, profile, three-quarter).
namespace art::person {

constexpr int kCx = 16;
constexpr int kLegTop = 33;  // hips
constexpr int kSole = 45;    // last row of the shoes

struct Frame {
  int shoulder;  // top row of the torso
  int headCy;    // head centre row
  int cx;        // centre column of the upper body
  int hw;        // half width of the torso
};

inline int hipRow(const Frame& f) { return f.shoulder + 10 > kLegTop ? f.shoulder + 10 : kLegTop; }
inline Rgb legColour(const Look& L) { return L.skirt ? L.legs : L.bottom; }
inline Rgb sleeveColour(const Look& L) { return L.bareArms ? L.skin : L.sleeves; }
inline int legWidth(const Look& L) { return L.skirt ? 2 : L.build > 1 ? 4 : 3; }
inline int armWidth(const Look& L) { return L.build > 1 ? 3 : 2; }

// A straight leg ending in a shoe; profile shoes (dir ±1) point along dir.
void drawLeg(Image& img, const Look& L, int hipX, int hipY, int footX, int footY, int dir, int width);
// A leg bent at the knee: hip to knee to the top of the shoe.
void drawBentLeg(Image& img, const Look& L, Point hip, Point knee, Point foot, int width);

void drawHead(Image& img, const Look& L, const Pose& P, const Frame& f);
void drawQuarterHead(Image& img, const Look& L, const Pose& P, const Frame& f);
void drawFrontBack(Image& img, const Look& L, const Pose& P, const Frame& f);
void drawProfile(Image& img, const Look& L, const Pose& P, const Frame& f);
// Turned halfway from the front (or back) towards the right of the picture.
void drawThreeQuarter(Image& img, const Look& L, const Pose& P, const Frame& f);

}  // namespace art::person
