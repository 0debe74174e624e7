/*
 * Copies text while replacing bytes that do not form well-formed UTF-8, so the result is always
 * valid. validUtf8 repeatedly measures the character at the front with characterLength and takes
 * it off.
 */
#include "platform/text/ValidUtf8.h"

namespace {
constexpr char Replacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed character at the start of `s`, 0 when there is none: no
// overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t characterLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto continues = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return i < s.size() && byte(i) >= low && byte(i) <= high;
  };
  // Reads the first byte unchecked, so the view must not be empty; the caller's loop ensures that.
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return continues(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    // The second byte's range narrows for two leads: E0 80 would be overlong, and ED A0 would
    // begin the surrogate U+D800.
    const unsigned char low = first == 0xE0 ? 0xA0 : 0x80, high = first == 0xED ? 0x9F : 0xBF;
    return continues(1, low, high) && continues(2) ? 3 : 0;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    const unsigned char low = first == 0xF0 ? 0x90 : 0x80, high = first == 0xF4 ? 0x8F : 0xBF;
    return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
  }
  return 0;
}
}  // namespace

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t n = characterLength(text);
    if (n == 0) {
      out += Replacement;
      // Only one byte is skipped, so E3 followed by "A" gives U+FFFD and then "A".
      text.remove_prefix(1);
    } else {
      out.append(text.data(), n);
      text.remove_prefix(n);
    }
  }
  return out;
}
