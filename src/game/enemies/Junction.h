#pragma once
#include "game/actors/Actor.h"

// The four directions around an actor, as bits: back 8, ahead 4, left 2, right 1. A direction
// is open when its tile can be entered and no actor stands there.
struct Junction {
  static constexpr int Right = 1, Left = 2, Ahead = 4, Back = 8;
  int bits = 0;
  int openCount() const;
  int sides() const { return bits & (Ahead | Left | Right); }
};
Junction junctionAround(const Actor& actor);
