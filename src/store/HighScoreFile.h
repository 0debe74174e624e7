#pragma once
#include <cstdint>
#include <string>

// The high score kept between runs: a whole number as text in one small file.
class HighScoreFile {
 public:
  static constexpr std::int32_t Usual = 10000;  // the game's own high score, with no file

  explicit HighScoreFile(std::string path) : path_(std::move(path)) {}
  // The kept score; Usual when there is no file. A file that cannot be read or holds anything
  // but a number is said once on standard error, and Usual is used; it is never written then.
  std::int32_t load();
  // Keeps a new high score (the game only raises it). The file is read again under a lock on
  // its folder just before, so that of two games ending at once the larger score stays: a
  // file that already holds as much is left alone. A file the reader refused (at start or now)
  // is left as it is, and the score is the run's only, said once. A failure is said on
  // standard error; play goes on.
  void keep(std::int32_t score);
  const std::string& path() const { return path_; }

 private:
  void sayNotKept(std::int32_t score, const std::string& why);

  std::string path_;
  bool refused_ = false;   // the reader turned the file away: never written over
  bool saidOnce_ = false;  // the score kept in memory only, said
};

// "12345\n" -> 12345; false for anything else (signs, spaces inside, other text, too large).
bool parseHighScore(const std::string& text, std::int32_t& score);
