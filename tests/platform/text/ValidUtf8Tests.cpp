// Titles handed to the desktop: valid UTF-8 whatever bytes a file name holds.
#include <gtest/gtest.h>

#include "platform/text/ValidUtf8.h"

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEachBrokenByte) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"", ""},
      {"Pimbrook stage editor: stage.dat", "Pimbrook stage editor: stage.dat"},
      {"\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC \xF0\x9F\x8E\xAE", "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC \xF0\x9F\x8E\xAE"},
      {"caf\xE9.dat", "caf" + R + ".dat"},                        // Latin-1
      {"\xFF\xFE", R + R},                                         // never UTF-8
      {"\x80x", R + "x"},                                          // a lone continuation
      {"\xC3", R},                                                 // cut short at the end
      {"\xE3\x82x", R + R + "x"},                                  // cut short inside
      {"\xC0\xAF", R + R},                                         // overlong '/'
      {"\xE0\x80\xAF", R + R + R},                                 // overlong, three bytes
      {"\xED\xA0\x80", R + R + R},                                 // a surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},                         // past U+10FFFF
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},                    // U+10FFFF itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(validUtf8(c.in), c.out);
    EXPECT_EQ(validUtf8(validUtf8(c.in)), c.out) << "what comes out is valid";
  }
}
