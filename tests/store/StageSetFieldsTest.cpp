// A set's title (and its other fields) is held to 120 characters, not bytes: a title in
// Japanese or with accents is as long as it looks.
#include <gtest/gtest.h>

#include <string>

#include "store/StageSet.h"

namespace {
std::string times(const std::string& piece, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

TEST(StageSetFields, TheTitleIsCountedInCharacters) {
  struct Case {
    const char* name;
    std::string title;
    bool kept;
  };
  const Case cases[] = {
      {"120 letters", times("x", 120), true},
      {"121 letters", times("x", 121), false},
      {"120 kana, three bytes each", times("\xE3\x81\x82", 120), true},  // あ
      {"121 kana", times("\xE3\x81\x82", 121), false},
      {"119 accented letters and a letter", times("\xC3\xA9", 119) + "x", true},  // é
      {"120 four-byte characters", times("\xF0\x9F\x8F\xA2", 120), true},         // 🏢
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stageset::Fields f;
    std::string error;
    EXPECT_EQ(stageset::parseConf("title = " + c.title + "\nstage = a.dat\n", f, error), c.kept) << error;
    if (c.kept) {
      EXPECT_EQ(f.title, c.title) << "read whole, never cut";
    } else {
      EXPECT_EQ(error, "line 1: the title is longer than 120 characters or holds control characters");
    }
  }
}

TEST(StageSetFields, CharactersAreCountedOncePerUtf8Character) {
  EXPECT_EQ(stageset::characterCount(""), 0u);
  EXPECT_EQ(stageset::characterCount("Night shift"), 11u);
  EXPECT_EQ(stageset::characterCount("\xE5\xA4\x9C\xE5\x8B\xA4"), 2u);  // 夜勤
  EXPECT_EQ(stageset::characterCount("caf\xC3\xA9"), 4u);
}
}  // namespace
