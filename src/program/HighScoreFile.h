#pragma once
#include <cstdint>
#include <string>

// The high score kept between runs: a whole number as text in one small file.
class HighScoreFile {
 public:
  static constexpr std::int32_t Usual = 10000;  // the game's own high score, with no file

  explicit HighScoreFile(std::string path) : path_(std::move(path)) {}
  // The kept score; Usual when there is no file. A file that cannot be read or holds anything
  // but a number is said once on standard error, and Usual is used; it is left as it is.
  std::int32_t load();
  // Writes the score over the file (a new high score: the game only raises it). A failure is
  // said on standard error; play goes on.
  void keep(std::int32_t score) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// "12345\n" -> 12345; false for anything else (signs, spaces inside, other text, too large).
bool parseHighScore(const std::string& text, std::int32_t& score);
