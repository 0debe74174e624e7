/*
 * Checks how the player's key bindings are parsed, written and loaded, along with the keys kept
 * for the screens and the steps of the window's scale. Most map tests start from the default map,
 * feed it text through parse, then look at the returned problems and at what the map now holds.
 * parse edits the map it is called on, so a game key the text leaves out keeps the binding it had.
 * One test goes through a real file and borrows XDG_CONFIG_HOME, which the whole process shares,
 * so it must put the variable back.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/KeyMap.h"
#include "platform/input/ScreenKeys.h"
#include "platform/window/WindowScale.h"

namespace {
// The keys the screens keep from play, each with the reason the options give; F9 is the
// backdrop's own; the others are free.
TEST(ScreenKeys, TheScreensKeepTheirKeysFromPlay) {
  // An empty use means the key is free. forBackdrop asks on behalf of the backdrop's own game key,
  // which is why F9 appears twice below with opposite answers.
  struct Case { int code; bool forBackdrop; const char* use; };
  const Case cases[] = {
      {SDL_SCANCODE_F1, false, "opens the help"},
      {SDL_SCANCODE_TAB, false, "opens the options"},
      {SDL_SCANCODE_F12, false, "saves a picture"},
      {SDL_SCANCODE_RETURN, false, "chooses on the screens"},
      {SDL_SCANCODE_KP_ENTER, false, "chooses on the screens"},
      {SDL_SCANCODE_F9, false, "shows or hides the backdrop"},
      {SDL_SCANCODE_F9, true, ""},
      {SDL_SCANCODE_Q, false, ""},
      {SDL_SCANCODE_UP, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(screenUseOf(c.code, c.forBackdrop), c.use) << c.code;
}

TEST(KeyMapDefaults, AreTheGamesOwnKeys) {
  KeyMap m = KeyMap::defaults();
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Z));
  EXPECT_TRUE(m.holds(Key::Shift, SDL_SCANCODE_LSHIFT));
  EXPECT_TRUE(m.holds(Key::Shift, SDL_SCANCODE_RSHIFT));
  EXPECT_TRUE(m.holds(Key::Up, SDL_SCANCODE_UP));
  EXPECT_FALSE(m.holds(Key::Up, SDL_SCANCODE_X)) << "X is its own key; the poll joins them";
  // 0 is also the filler for unused slots, so a plain search through the slots would find it;
  // holds has to rule it out.
  EXPECT_FALSE(m.holds(Key::Z, 0)) << "an unused slot matches nothing";
}

// What the options write reads back as the same map, for every key of play.
TEST(KeyMapText, ReadsBackAsTheSameMap) {
  KeyMap mine = KeyMap::defaults();
  // The table is indexed by the Key's value. Each entry has four slots, filled from the front,
  // with 0 in the rest.
  mine.codes[static_cast<size_t>(Key::Z)] = {SDL_SCANCODE_W, 0, 0, 0};
  // X may take the Z key without a complaint because the line above moved Z to W; if Z kept it,
  // parse would report an overlap.
  mine.codes[static_cast<size_t>(Key::X)] = {SDL_SCANCODE_Z, SDL_SCANCODE_KP_0, 0, 0};
  // Starting from the defaults means the text must replace the bindings of Z and X, not add to
  // them, for the two tables to come out equal.
  KeyMap back = KeyMap::defaults();
  std::vector<std::string> problems = back.parse(keyMapText(mine));
  // The streamed message is evaluated only when the expectation fails, so problems[0] is not
  // touched while the list is empty.
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(back.codes, mine.codes);
  EXPECT_EQ(keyMapText(mine).find("F1 ="), std::string::npos) << "the screens' keys are not written";
}

TEST(KeyMapParse, ReplacesNamedKeysAndKeepsTheRest) {
  KeyMap m = KeyMap::defaults();
  // A line replaces the game key's whole list: Z has to name its own key again to keep it, and
  // Left loses the arrow. The comment, the blank line and the uneven spaces must all be accepted
  // without a problem.
  std::vector<std::string> problems = m.parse("# my keys\n\nZ = Q, Z\n  Left=A  \n");
  ASSERT_TRUE(problems.empty()) << problems[0];
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Q));
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Z));
  EXPECT_TRUE(m.holds(Key::Left, SDL_SCANCODE_A));
  EXPECT_FALSE(m.holds(Key::Left, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(m.holds(Key::Right, SDL_SCANCODE_RIGHT));
}

// text is a std::string because one case contains a zero byte, which would end a C string early.
struct BadMap {
  std::string text;
  const char* mention;
};

class KeyMapMalformed : public ::testing::TestWithParam<BadMap> {};

// Each case has one bad line among good ones: the bad line alone is skipped and named once.
TEST_P(KeyMapMalformed, SkipsTheBadLineAloneNamingIt) {
  KeyMap m = KeyMap::defaults();
  // The good line in front makes the case's line number 2, the number the mentions expect. Each
  // case must bring its own newline, or "Down = S" would be joined to it.
  std::vector<std::string> problems = m.parse(std::string("Up = W\n") + GetParam().text + "Down = S\n");
  // The test stops here unless there is exactly one problem, since the checks below read
  // problems[0]. The message itself must cope with an empty list.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? std::string("no problem said") : problems.back());
  EXPECT_NE(problems[0].find(GetParam().mention), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("skipped"), std::string::npos) << problems[0];
  EXPECT_TRUE(m.holds(Key::Up, SDL_SCANCODE_W)) << "the line before applies";
  EXPECT_TRUE(m.holds(Key::Down, SDL_SCANCODE_S)) << "the line after applies";
  // Apart from Jump, the cases name Z or Left, so finding both on their usual keys shows that a
  // bad line does not replace the list even when it starts well, as "Z = A, Tab" does.
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Z)) << "the bad line changes nothing";
  EXPECT_TRUE(m.holds(Key::Left, SDL_SCANCODE_LEFT));
}

// The case with control bytes passes its length, 12, so that the zero byte does not cut it short:
// seven characters up to the space after the equals sign, then A, the zero byte, B, byte 1 and the
// newline. Bytes that cannot be printed must be quoted as \x and two hex digits.
INSTANTIATE_TEST_SUITE_P(Cases, KeyMapMalformed,
                         ::testing::Values(BadMap{"Jump = Space\n", "line 2: unknown game key \"Jump\""},
                                           BadMap{"Left = NoSuchKey\n", "line 2: unknown key"},
                                           BadMap{"Left A\n", "line 2"},
                                           BadMap{"Left =\n", "line 2: no keys"},
                                           BadMap{"Left = A,\n", "line 2"},
                                           BadMap{"Z = A, B, C, D, E\n", "line 2: more than four"},
                                           BadMap{std::string("Left = A\0B\x01\n", 12), "line 2: unknown key \"A\\x00B\\x01\""},
                                           BadMap{"Left = \xff\xfe\n", "\\xFF\\xFE"},
                                           // The screens' keys: the line goes whole, Z keeps Z.
                                           BadMap{"Z = F1\n", "line 2: F1 opens the help: no key of play can be it"},
                                           BadMap{"Z = F2\n", "line 2: F2 opens the best runs"},
                                           BadMap{"Z = A, Tab\n", "line 2: Tab opens the options"},
                                           BadMap{"Z = F9\n", "line 2: F9 shows or hides the backdrop"},
                                           BadMap{"Z = F10\n", "line 2: F10 steps the window's size"},
                                           BadMap{"Z = F11\n", "line 2: F11 toggles fullscreen"},
                                           BadMap{"Z = F12\n", "line 2: F12 saves a picture"},
                                           BadMap{"Z = Backspace\n", "line 2: Backspace leaves the options"},
                                           BadMap{"Z = Return\n", "line 2: Return chooses on the screens"},
                                           BadMap{"Z = Keypad Enter\n", "line 2: Keypad Enter chooses on the screens"}));

// F9 is the backdrop's own key of play, and the screens' game keys may be given keys of theirs.
TEST(KeyMapParse, TheBackdropMayHaveF9AndTheScreensKeysTheirOwn) {
  KeyMap m = KeyMap::defaults();
  // Whether a key is refused depends on the game key it is given to: F9 and Return are both turned
  // down for Z in the cases above, yet accepted here.
  std::vector<std::string> problems = m.parse("F9 = F9, B\nReturn = Return\n");
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_TRUE(m.holds(Key::F9, SDL_SCANCODE_B));
}

// An action the options left with no key is written "none" and reads back with none (it once
// had no line, so the next start gave it its usual key back).
TEST(KeyMapText, AnActionWithNoKeyIsWrittenNoneAndReadSo) {
  KeyMap mine = KeyMap::defaults();
  // Four zeros are how the map says that an action has no key.
  mine.codes[static_cast<size_t>(Key::Space)] = {};
  // The newlines on both sides make the search match a whole line, not part of a longer one.
  EXPECT_NE(keyMapText(mine).find("\nSpace = none\n"), std::string::npos) << keyMapText(mine);
  for (const char* line : {"Space = none\n", "Space = None \n", "Space=NONE\n"}) {
    KeyMap back = KeyMap::defaults();
    std::vector<std::string> problems = back.parse(line);
    EXPECT_TRUE(problems.empty()) << line << problems[0];
    EXPECT_EQ(back.codes[static_cast<size_t>(Key::Space)], (std::array<int, KeyMap::PerKey>{})) << line;
    EXPECT_TRUE(back.holds(Key::Z, SDL_SCANCODE_Z));
  }
  // A fresh map, so the one problem can only come from mixing none with a key.
  KeyMap back = KeyMap::defaults();
  EXPECT_EQ(back.parse("Space = none, A\n").size(), 1u) << "none is the whole value, not a key";
}

// Text whose lines are well formed but use a game key or a keyboard key twice. Empty mentions mean
// that parse must report nothing.
struct OverlapCase {
  const char* text;
  std::vector<std::string> mentions;  // one problem each, in order
};

class KeyMapOverlaps : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(KeyMapOverlaps, AreReportedAndTheLinesStillApply) {
  KeyMap m = KeyMap::defaults();
  std::vector<std::string> problems = m.parse(GetParam().text);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(problems.size(), GetParam().mentions.size());
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_NE(problems[i].find(GetParam().mentions[i]), std::string::npos) << problems[i];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMapOverlaps,
    ::testing::Values(OverlapCase{"Z = A\nZ = B\n", {"line 2: Z is given again (first on line 1)"}},
                      OverlapCase{"Z = Q\nX = Q\n", {"line 2: Q also stands for Z (line 1)"}},
                      OverlapCase{"Z = X\n", {"line 1: X also stands for X (the usual keys)"}},
                      OverlapCase{"Z = A\nLeft = Right\nRight = D\n", {}}));

TEST(KeyMapOverlaps, ARepeatedKeyTakesItsLastLine) {
  KeyMap m = KeyMap::defaults();
  m.parse("Z = A\nZ = B\n");
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_B));
  EXPECT_FALSE(m.holds(Key::Z, SDL_SCANCODE_A));
}

TEST(KeyMapFile, UserFileUnderXdgConfigHomeIsApplied) {
  std::string home = ::testing::TempDir() + "platform_xdg";
  ASSERT_EQ(std::system(("mkdir -p '" + home + "/pimbrook'").c_str()), 0);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(home + "/pimbrook/keys.conf") << "X = C\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv may invalidate the pointer getenv returned. Later on, old only
  // tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  EXPECT_EQ(userKeyMapPath(), home + "/pimbrook/keys.conf");
  KeyMap m = loadUserKeyMap();
  EXPECT_TRUE(m.holds(Key::X, SDL_SCANCODE_C));
  std::ofstream(home + "/pimbrook/keys.conf") << "X = Nonsense\n";
  ::testing::internal::CaptureStderr();
  // Each load starts from the defaults, so the skipped line leaves X on its usual key and not on
  // the C of the earlier load.
  KeyMap fallback = loadUserKeyMap();
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fallback.holds(Key::X, SDL_SCANCODE_X));
  EXPECT_NE(said.find("keys.conf: line 1: unknown key \"Nonsense\"; line skipped"), std::string::npos) << said;
  // The second search starts one character after the first match, so finding nothing means the
  // file is named once.
  EXPECT_EQ(said.find("keys.conf", said.find("keys.conf") + 1), std::string::npos) << "named once: " << said;
  // A variable that was not set is removed, since an empty one is not the same. Only EXPECT checks
  // follow the setenv above, so a failed check still reaches this line.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

// The second argument is the largest scale: at or beyond it the next step is 1, otherwise the
// scale grows by one. Even a largest of 0 gives 1, so the scale does not drop to 0.
TEST(WindowScaleSteps, CycleFromOneToTheLargestAndBack) {
  EXPECT_EQ(nextScale(1, 3), 2);
  EXPECT_EQ(nextScale(2, 3), 3);
  EXPECT_EQ(nextScale(3, 3), 1);
  EXPECT_EQ(nextScale(5, 3), 1) << "a scale set by hand beyond the largest wraps";
  EXPECT_EQ(nextScale(1, 1), 1);
  EXPECT_EQ(nextScale(1, 0), 1);
}
}  // namespace
