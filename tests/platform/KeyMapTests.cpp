/*
 * Checks how key settings are read from text and from the user's file, and how the window scale
 * steps. Parsing changes an existing map: a name in the text gets a new list of keys, the others
 * keep theirs, and an error leaves the whole map as it was. Loading the user's file builds on the
 * same parser and falls back to the defaults.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <cstdlib>
#include <fstream>

#include "platform/KeyMap.h"
#include "platform/WindowScale.h"

namespace {
TEST(KeyMapDefaults, AreTheGamesOwnKeys) {
  KeyMap m = KeyMap::defaults();
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Z));
  EXPECT_TRUE(m.holds(Key::Shift, SDL_SCANCODE_LSHIFT));
  EXPECT_TRUE(m.holds(Key::Shift, SDL_SCANCODE_RSHIFT));
  EXPECT_TRUE(m.holds(Key::Up, SDL_SCANCODE_UP));
  EXPECT_FALSE(m.holds(Key::Up, SDL_SCANCODE_X)) << "X is its own key; the poll joins them";
  EXPECT_FALSE(m.holds(Key::Z, 0)) << "an unused slot matches nothing";
}

TEST(KeyMapParse, ReplacesNamedKeysAndKeepsTheRest) {
  KeyMap m = KeyMap::defaults();
  std::string error;
  ASSERT_TRUE(m.parse("# my keys\n\nZ = Return, Z\n  Left=A  \n", error)) << error;
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_RETURN));
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Z));
  EXPECT_TRUE(m.holds(Key::Left, SDL_SCANCODE_A));
  // A line replaces the list and does not add to it, so Left loses its arrow key. Z still works
  // above only because its line names it again.
  EXPECT_FALSE(m.holds(Key::Left, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(m.holds(Key::Right, SDL_SCANCODE_RIGHT));
}

struct BadMap {
  const char* text;
  const char* mention;
};

class KeyMapMalformed : public ::testing::TestWithParam<BadMap> {};

TEST_P(KeyMapMalformed, RejectsTheWholeFileNamingTheLine) {
  KeyMap m = KeyMap::defaults();
  std::string error;
  EXPECT_FALSE(m.parse(GetParam().text, error));
  EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
  EXPECT_TRUE(m.holds(Key::Z, SDL_SCANCODE_Z)) << "a failed file changes nothing";
  EXPECT_TRUE(m.holds(Key::Left, SDL_SCANCODE_LEFT));
}

// The cases are an unknown name, an unknown key, no equals sign, an empty list, a comma with
// nothing after it and five keys for one name.
INSTANTIATE_TEST_SUITE_P(Cases, KeyMapMalformed,
                         ::testing::Values(BadMap{"Left = A\nJump = Space\n", "line 2"},
                                           BadMap{"Left = NoSuchKey\n", "line 1"},
                                           BadMap{"Left A\n", "line 1"},
                                           BadMap{"Left =\n", "line 1"},
                                           BadMap{"Left = A,\n", "line 1"},
                                           BadMap{"Z = A, B, C, D, E\n", "line 1"}));

TEST(KeyMapFile, UserFileUnderXdgConfigHomeIsApplied) {
  std::string home = ::testing::TempDir() + "platform_xdg";
  ASSERT_EQ(std::system(("mkdir -p '" + home + "/pimbrook'").c_str()), 0);
  std::ofstream(home + "/pimbrook/keys.conf") << "X = C\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the text that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  EXPECT_EQ(userKeyMapPath(), home + "/pimbrook/keys.conf");
  KeyMap m = loadUserKeyMap();
  EXPECT_TRUE(m.holds(Key::X, SDL_SCANCODE_C));
  // The temporary stream closes at the end of the statement, so the new text is on disk before the
  // next load.
  std::ofstream(home + "/pimbrook/keys.conf") << "X = Nonsense\n";
  ::testing::internal::CaptureStderr();
  KeyMap fallback = loadUserKeyMap();
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fallback.holds(Key::X, SDL_SCANCODE_X));
  EXPECT_NE(said.find("keys.conf line 1"), std::string::npos) << said;
  // The environment belongs to the whole process; a variable that was not set is removed again,
  // not left empty.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

TEST(WindowScaleSteps, CycleFromOneToTheLargestAndBack) {
  EXPECT_EQ(nextScale(1, 3), 2);
  EXPECT_EQ(nextScale(2, 3), 3);
  EXPECT_EQ(nextScale(3, 3), 1);
  EXPECT_EQ(nextScale(5, 3), 1) << "a scale set by hand beyond the largest wraps";
  EXPECT_EQ(nextScale(1, 1), 1);
  // Even with a largest scale of 0 the result is 1.
  EXPECT_EQ(nextScale(1, 0), 1);
}
}  // namespace
