// The set's field box takes what set.conf can hold: 120 characters, however many bytes each.
#include <gtest/gtest.h>

#include <string>

#include "editor/SetDocument.h"

namespace {

// Each case builds a text by repetition and asks the static fieldTakes whether one more typed
// piece still fits, so no set has to be opened.
std::string times(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// The third case tells the two counts apart: 50 two-byte letters and 39 plain ones are 139 bytes
// but 89 characters, so one more fits.
TEST(SetFieldBox, CountsCharactersNotBytes) {
  struct Case {
    const char* what;
    std::string text, typed;
    bool takes;
  } cases[] = {
      {"plain letters up to the limit", times("a", 119), "a", true},
      {"plain letters past it", times("a", 120), "a", false},
      {"two-byte letters: 50 of them and 40 more letters", times("\xC3\xA9", 50) + times("a", 39), "a", true},
      {"three-byte kana up to the limit", times("\xE3\x81\x82", 119), "\xE3\x81\x82", true},
      {"four-byte characters past it", times("\xF0\x9F\x98\x80", 120), "\xF0\x9F\x98\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(editor::SetDocument::fieldTakes(c.text, c.typed), c.takes) << c.what;
}

}  // namespace
