// The options screen driven by hand: the player's name typed on its line and the scale line's
// values, "fit the desktop" among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/KeyMap.h"
#include "shell/OptionsScreen.h"

namespace {
struct Fixture {
  std::vector<KeptSettings> kept;
  OptionsScreen screen{OptionsScreen::Host{
      [this](const KeptSettings& s) { kept.push_back(s); },
      [](const KeyMap&) {},
      [] { return 3; },
      [] { return std::string("account"); },
  }};
  ManualKeys keys;

  void press(Key key) {
    keys.set(key, true);
    screen.poll(keys);
    keys.set(key, false);
    screen.poll(keys);
  }
  void open(const KeptSettings& s = {}) {
    screen.open(s, KeyMap::defaults());
    screen.poll(keys);  // the screen's first look at the keys
  }
};
constexpr int PlayerRow = 8;
}  // namespace

TEST(OptionsScreen, ThePlayersNameIsTypedOnItsLineAndKept) {
  struct Case { std::vector<std::string> typed; int erased; std::string kept; };
  const Case cases[] = {
      {{"Ann"}, 0, "Ann"},
      {{"An", "n\tB"}, 0, "AnnB"},                            // no control characters
      {{std::string(30, 'x')}, 0, std::string(24, 'x')},     // at most 24 bytes
      {{"Zoë"}, 1, "Zo"},                                     // Backspace takes a whole character
      {{"\xC3\xA9" + std::string(22, 'y') + "\xC3\xA9"}, 0, "\xC3\xA9" + std::string(22, 'y')},  // none cut in two
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    Fixture f;
    f.open();
    for (int i = 0; i < PlayerRow; ++i) f.press(Key::Down);
    f.press(Key::Return);
    for (int i = 0; i < 7; ++i) f.press(Key::Backspace);  // "account", offered to edit
    for (const std::string& t : c.typed) f.screen.type(t);
    for (int i = 0; i < c.erased; ++i) f.press(Key::Backspace);
    EXPECT_TRUE(f.kept.empty()) << "nothing kept while typing";
    f.press(Key::Return);
    ASSERT_EQ(f.kept.size(), 1u);
    EXPECT_EQ(f.kept.back().player, c.kept);
    EXPECT_TRUE(f.screen.isOpen());
  }
  // The account's name left as it is keeps no name of its own.
  Fixture same;
  same.open();
  for (int i = 0; i < PlayerRow; ++i) same.press(Key::Down);
  same.press(Key::Return);
  same.screen.type("x");
  same.screen.type("");
  same.press(Key::Backspace);
  same.press(Key::Return);
  EXPECT_TRUE(same.kept.empty()) << "the account's name is the default: nothing to keep";
}

// 1, 2, 3 (the largest that fits), then fit the desktop (kept as no scale); the ends hold.
TEST(OptionsScreen, FitTheDesktopIsAValueOfTheScaleLine) {
  struct Case { int from; Key key; int to; };
  const Case cases[] = {{0, Key::Left, 3}, {3, Key::Right, 0}, {0, Key::Right, 0}, {1, Key::Left, 1}, {2, Key::Right, 3},
                        {9, Key::Right, 0}};  // a kept scale larger than fits counts as the largest
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.key == Key::Left ? " Left" : " Right"));
    Fixture f;
    KeptSettings s;
    s.scale = c.from;
    f.open(s);
    f.press(c.key);
    ASSERT_EQ(f.kept.size(), 1u);
    EXPECT_EQ(f.kept.back().scale, c.to);
  }
}

// The reset asks once, in a note that fits its line whole (58 columns of 8 pixels).
TEST(OptionsScreen, TheResetsQuestionFitsItsLine) {
  Fixture f;
  f.open();
  f.press(Key::Up);  // from the first row round to the last: the reset
  f.press(Key::Return);
  EXPECT_EQ(f.screen.note(), "Press Return again for the usual settings and keys");
  EXPECT_LE(f.screen.note().size(), 58u);
  EXPECT_TRUE(f.kept.empty()) << "one Return only asks";
}
