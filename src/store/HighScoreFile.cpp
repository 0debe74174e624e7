#include "store/HighScoreFile.h"

#include <charconv>
#include <cstdio>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderLock.h"
#include "store/UserFiles.h"

namespace {
constexpr std::size_t MaxFileBytes = 64;  // a number and a line end, with room to spare
}

bool parseHighScore(const std::string& text, std::int32_t& score) {
  const char* blank = " \t\r\n";
  std::size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos) return false;
  std::string digits = text.substr(first, text.find_last_not_of(blank) - first + 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), score);
  return ec == std::errc() && end == digits.data() + digits.size();
}

namespace {
// The file's score; false with the reason when the reader refuses it. No file: `absent`.
bool readScore(const std::string& path, std::int32_t& score, bool& absent, std::string& why) {
  std::string text;
  if (!readUserFile(path, text, MaxFileBytes, absent, why)) return false;
  if (absent || parseHighScore(text, score)) return true;
  why = "it does not hold a high score";
  return false;
}
}  // namespace

std::int32_t HighScoreFile::load() {
  std::string why;
  bool absent = false;
  std::int32_t score = 0;
  if (!readScore(path_, score, absent, why)) {
    refused_ = true;
    std::fprintf(stderr, "pimbrook: %s: %s; the high score is %d\n", path_.c_str(), why.c_str(), int(Usual));
    return Usual;
  }
  return absent ? Usual : score;
}

void HighScoreFile::sayNotKept(std::int32_t score, const std::string& why) {
  if (saidOnce_) return;
  saidOnce_ = true;
  std::fprintf(stderr, "pimbrook: %s is left as it is (%s); the high score %d is kept for this run only\n",
               path_.c_str(), why.c_str(), int(score));
}

void HighScoreFile::keep(std::int32_t score) {
  if (path_.empty()) return;
  if (refused_) return sayNotKept(score, "it was not read at start");
  if (std::string why = makeUserFolder(path_); !why.empty()) {
    std::fprintf(stderr, "pimbrook: cannot keep the high score in %s: %s\n", path_.c_str(), why.c_str());
    return;
  }
  FolderLock lock(userFolderOf(path_));
  std::string why;
  bool absent = false;
  std::int32_t kept = 0;
  if (!readScore(path_, kept, absent, why)) {
    refused_ = true;
    return sayNotKept(score, why);
  }
  if (!absent && kept >= score) return;  // another game kept as much meanwhile
  why = writeFileAtomically(path_, std::to_string(score) + "\n");
  if (!why.empty()) std::fprintf(stderr, "pimbrook: cannot keep the high score in %s: %s\n", path_.c_str(), why.c_str());
}
