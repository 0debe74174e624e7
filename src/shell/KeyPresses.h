#pragma once
#include "platform/input/Keys.h"

// The added screens act on presses, not on held keys: a key counts once, on the first poll that
// sees it down. A screen that opens or closes on a key asks for every key to be let go first,
// so the key that opened it does not act in it, nor the one that closed it on what follows.
class KeyPresses {
 public:
  // One poll; the taps the source kept since the last are taken (those from before an
  // ignoreHeldKeys are dropped).
  void poll(KeySource& keys);
  bool pressed(Key key) const { return (pressed_ >> static_cast<unsigned>(key)) & 1u; }
  bool held(Key key) const { return (held_ >> static_cast<unsigned>(key)) & 1u; }
  // A key newly down, named or not (the real keyboard's other keys, a pad's other buttons).
  bool anyPressed() const { return anyPressed_; }
  bool anyHeld() const { return anyHeld_; }
  // Whatever is held now is taken as already seen: it acts only once let go and pressed again.
  void ignoreHeldKeys() {
    held_ = ~0u;
    anyHeld_ = true;
    dropTaps_ = true;
  }

 private:
  unsigned held_ = ~0u;
  unsigned pressed_ = 0;
  bool anyHeld_ = true;
  bool anyPressed_ = false;
  bool dropTaps_ = true;
};
