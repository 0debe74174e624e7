/*
 * Checks that printable escapes control bytes and malformed UTF-8 as \xNN, and shortens long text.
 */
#include <gtest/gtest.h>

#include "platform/text/Printable.h"

namespace {
TEST(Printable, QuotesControlAndBrokenBytesAndKeepsUtf8) {
  struct Case { std::string in, out; };
  // The explicit length 3 keeps the text from ending at its zero byte.
  const Case cases[] = {
      {"plain text", "plain text"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\r\n\t\x7f", "\\x1B[2J\\x0D\\x0A\\x09\\x7F"},
      {"ファイル", "ファイル"},
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xe3\x83", "\\xE3\\x83"},          // a cut sequence
      {"\xc0\xaf", "\\xC0\\xAF"},          // an overlong '/'
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.out;
}

// The limit counts characters: four kana are 12 bytes.
TEST(Printable, CutsLongTextByCharacters) {
  EXPECT_EQ(printable(std::string(100, 'x'), 5), "xxxxx...");
  EXPECT_EQ(printable("ファイル読み込み", 4), "ファイル...");
  EXPECT_EQ(printable("12345", 5), "12345");
}
}  // namespace
