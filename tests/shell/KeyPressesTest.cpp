// The added screens act on presses: once per press, not while held, taps too, and never on a
// key that was already held when they began to listen.
#include <gtest/gtest.h>

#include <utility>

#include "shell/KeyPresses.h"

namespace {
class TappingKeys : public ManualKeys {
 public:
  unsigned takeTaps() override { return std::exchange(taps, 0u); }
  unsigned taps = 0;
};
}  // namespace

TEST(KeyPresses, APressCountsOnceAndAKeyHeldBeforeNever) {
  TappingKeys keys;
  KeyPresses presses;
  keys.set(Key::Escape, true);  // held from play when the title came
  presses.poll(keys);
  EXPECT_FALSE(presses.pressed(Key::Escape));
  EXPECT_FALSE(presses.anyPressed());
  presses.poll(keys);
  EXPECT_FALSE(presses.pressed(Key::Escape)) << "still the same press";
  keys.set(Key::Escape, false);
  presses.poll(keys);
  EXPECT_FALSE(presses.anyHeld());
  keys.set(Key::Escape, true);
  presses.poll(keys);
  EXPECT_TRUE(presses.pressed(Key::Escape));
  EXPECT_TRUE(presses.anyPressed());
  presses.poll(keys);
  EXPECT_FALSE(presses.pressed(Key::Escape)) << "held is not pressed again";
  presses.ignoreHeldKeys();
  presses.poll(keys);
  EXPECT_FALSE(presses.pressed(Key::Escape)) << "a screen that opened on it does not see it";
}

TEST(KeyPresses, TapsBetweenPollsCountAndOldOnesAreDropped) {
  TappingKeys keys;
  KeyPresses presses;
  keys.taps = 1u << static_cast<unsigned>(Key::F1);  // pressed during play, before listening
  presses.poll(keys);
  EXPECT_FALSE(presses.pressed(Key::F1));
  keys.taps = 1u << static_cast<unsigned>(Key::F1);
  presses.poll(keys);
  EXPECT_TRUE(presses.pressed(Key::F1)) << "down and up again between two polls";
  keys.taps = KeySource::OtherKeyTap;
  presses.poll(keys);
  EXPECT_TRUE(presses.anyPressed()) << "a key without a name";
  EXPECT_FALSE(presses.pressed(Key::F1));
}
