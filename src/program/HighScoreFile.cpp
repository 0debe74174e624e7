/*
 * Keeps one number as text in a small file and gives the caller a usable score whatever the file
 * holds. Loading falls back to Usual on a missing, unreadable or malformed file, and only the last
 * two are reported. Saving reports a failure and returns normally.
 */
#include "program/HighScoreFile.h"

#include <charconv>
#include <cstdio>

#include "program/UserFiles.h"

namespace {
constexpr std::size_t MaxFileBytes = 64;  // a number and a line end, with room to spare
}

// Blanks around the number are dropped first, so " 42\r\n" gives 42. A number too large for 32
// bits, such as 2147483648, fails in from_chars, which leaves score untouched.
bool parseHighScore(const std::string& text, std::int32_t& score) {
  const char* blank = " \t\r\n";
  std::size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos) return false;
  std::string digits = text.substr(first, text.find_last_not_of(blank) - first + 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), score);
  return ec == std::errc() && end == digits.data() + digits.size();
}

std::int32_t HighScoreFile::load() {
  std::string text, why;
  bool absent = false;
  std::int32_t score = 0;
  if (!readUserFile(path_, text, MaxFileBytes, absent, why)) {
    std::fprintf(stderr, "pimbrook: %s: %s; the high score is %d\n", path_.c_str(), why.c_str(), int(Usual));
    return Usual;
  }
  if (absent) return Usual;
  if (!parseHighScore(text, score)) {
    std::fprintf(stderr, "pimbrook: %s does not hold a high score; the high score is %d\n", path_.c_str(),
                 int(Usual));
    return Usual;
  }
  return score;
}

void HighScoreFile::keep(std::int32_t score) const {
  // With no path there is nowhere to keep the score, which is no error.
  if (path_.empty()) return;
  std::string why = writeUserFile(path_, std::to_string(score) + "\n");
  if (!why.empty()) std::fprintf(stderr, "pimbrook: cannot keep the high score in %s: %s\n", path_.c_str(), why.c_str());
}
