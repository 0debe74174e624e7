#pragma once
#include <string>

#include "Image.h"
#include "TextFile.h"

// Draws a person into one 32 × 48 chip, feet in the lower half, head in the upper half.
namespace art {

enum class Hair { Bun, Short, Bald, Perm, Bob, Slick };

struct Look {
  Rgb skin = 0xF0C8A0, hair = 0x302018, top = 0x404080, shirt = 0xF0F0F0, sleeves = 0x404080;
  Rgb bottom = 0x303060, legs = 0xF0C8A0, shoes = 0x202020, outline = 0x101010;
  Rgb tie = 0, glasses = 0, accent = 0, moustache = 0, headband = 0;
  bool hasTie = false, hasGlasses = false, hasAccent = false, hasMoustache = false, hasHeadband = false;
  bool bareArms = false, skirt = false, belly = false, ghost = false;
  Hair hairStyle = Hair::Short;
  int build = 0, height = 0, slump = 0;

  static Look fromKeys(const KeyValues& kv);
};

struct Pose {
  int facing = 1;       // 0 right, 1 down (face), 2 left, 3 up (back)
  int step = 0;         // walking: -1 / 1 a stride, 2 legs passing (body up a pixel), 0 standing
  int crouch = 0;       // pixels the upper body sinks (dash, wind-up, charge)
  int lean = 0;         // pixels the upper body leans forward in profile
  int turn = 0;         // -3..3 shifts face and hair sideways: the halfway turning views
  int guard = 0;        // 0..6 forearms rising before the face
  int armSwing = 0;     // extra arm swing (-3..3), for rushing and dashing
  bool armsBack = false;
  bool armsUp = false;  // both hands above the head (throwing, cheering)
  int tremble = 0;      // sideways pixel shake of the upper body
  int quarter = 0;      // +1 / -1: turned halfway from facing 1 or 3 towards the right / left
  bool slide = false;   // dashing: a low skid, legs spread, arms out for balance
  bool wide = false;    // feet planted wide apart, knees out: bracing
  bool akimbo = false;  // fists on the hips, elbows out (front and back views)
};

// Where the hands ended up, so callers can put a fire ball or a spark there.
struct Hands {
  Point left{0, 0};
  Point right{0, 0};
};

Hands drawPerson(Image& chip, const Look& look, const Pose& pose);

// Shadow ellipse on the ground under a standing figure.
void drawGroundShadow(Image& chip, int cx, int width);

}  // namespace art
