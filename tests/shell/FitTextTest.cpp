// Hints fitted to their room: whole when they fit, on a second line when asked, and cut with an
// ellipsis (never silently) when a key's name is longer than the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/FitText.h"

TEST(FitText, AHintIsShortenedWithAnEllipsisAtACharactersEdge) {
  struct Case { std::string text; int columns; std::string shown; };
  const Case cases[] = {
      {"P: resume", 9, "P: resume"},
      {"P: resume", 8, "P: re..."},
      {"Zoë Zoë", 6, "Zo..."},              // ë takes two columns
      {"Zo\xC3\xAB" "abcd", 7, "Zo\xC3\xAB" "..."},  // 2 + 2 + 3: cut after the ë, not in it
  };
  for (const Case& c : cases) EXPECT_EQ(shortened(c.text, c.columns), c.shown) << c.text << " in " << c.columns;
}

TEST(FitText, HintPartsGoOnAsFewLinesAsHoldThem) {
  struct Case { std::vector<std::string> parts; int columns, lines; std::vector<std::string> shown; };
  const Case cases[] = {
      {{"P: resume", "F1: help", "Escape: title"}, 38, 2, {"P: resume  F1: help  Escape: title"}},
      {{"Keypad Enter: resume", "F1: help", "Left Windows: title"}, 38, 2,
       {"Keypad Enter: resume  F1: help", "Left Windows: title"}},
      {{"Keypad Enter: resume", "F1: help", "Left Windows: title"}, 24, 2,
       {"Keypad Enter: resume", "F1: help  Left Window..."}},
      {{"Up Down: move", "Z or Space or Return: choose"}, 30, 1, {"Up Down: move  Z or Space o..."}},
  };
  for (const Case& c : cases) EXPECT_EQ(hintLines(c.parts, c.columns, c.lines), c.shown) << c.parts[0];
}

// Long messages are wrapped at blanks, a word longer than a line is cut at a character's edge,
// and a character of two bytes counts the two columns the font draws it in.
TEST(FitText, TextIsWrappedAtBlanksAndNeverInsideACharacter) {
  struct Case { std::string text; int columns; std::vector<std::string> shown; };
  const Case cases[] = {
      {"save the stage first", 10, {"save the", "stage", "first"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 4, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},  // three é in two columns each
      {"ab\xC3\xA9" "cd", 3, {"ab", "\xC3\xA9" "c", "d"}},                 // é never split between lines
      {"", 5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrappedLines(c.text, c.columns), c.shown) << c.text << " in " << c.columns;
}
