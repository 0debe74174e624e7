/*
 * Reads a non-negative whole number from text that may have blanks around it.
 */
#include "store/HighScoreFile.h"

#include <charconv>

bool parseHighScore(const std::string& text, std::int32_t& score) {
  const char* blank = " \t\r\n";
  std::size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos) return false;
  std::string digits = text.substr(first, text.find_last_not_of(blank) - first + 1);
  // from_chars() would accept a minus sign, so only digits go on. 2147483648 passes this test and
  // fails below as out of range.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), score);
  return ec == std::errc() && end == digits.data() + digits.size();
}

