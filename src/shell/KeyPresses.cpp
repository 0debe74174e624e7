#include "KeyPresses.h"

void KeyPresses::poll(const KeySource& keys) {
  unsigned now = 0;
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
    if (keys.isDown(static_cast<Key>(i))) now |= 1u << i;
  const bool any = now != 0 || keys.anyKeyDown();
  // A key let go forgets its "already seen"; only keys down now can be pressed.
  pressed_ = now & ~held_;
  anyPressed_ = pressed_ != 0 || (any && !anyHeld_);
  held_ = now;
  anyHeld_ = any;
}
