#include "shell/KeyPresses.h"

void KeyPresses::poll(KeySource& keys) {
  // Taken before the keys are read: a recording notes them as held at this poll.
  unsigned taps = keys.takeTaps();
  if (dropTaps_) taps = 0;
  dropTaps_ = false;
  unsigned now = 0;
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
    if (keys.isDown(static_cast<Key>(i))) now |= 1u << i;
  const bool any = now != 0 || keys.anyKeyDown();
  // A key let go forgets its "already seen"; only keys down now can be pressed.
  pressed_ = (now & ~held_) | (taps & ~KeySource::OtherKeyTap);
  anyPressed_ = pressed_ != 0 || (any && !anyHeld_) || taps != 0;
  held_ = now;
  anyHeld_ = any;
}
