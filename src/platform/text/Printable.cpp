/*
 * Copies text for display, passing readable characters through and escaping the remaining bytes
 * one at a time.
 */
#include "platform/text/Printable.h"

#include <cstdio>

namespace {
// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a whole, valid one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n;
  // 0xC0 and 0xC1 could only begin overlong forms, so leads start at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  else return 0;
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}
}  // namespace

std::string printable(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    // Tested before the next character is added: with maxChars 3, "abc" stays whole and "abcd"
    // gives "abc...". An escape counts as one character.
    if (chars == maxChars) return out + "...";
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Room for the backslash, the x, two digits and the terminating NUL.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    out += escaped;
    ++i;
  }
  return out;
}
