// Arbitrary bytes as one of the small files the game keeps for the player, read from a real
// file by the game's own reader (KeptFile: bounded, damaged files told apart): the first byte
// chooses which. 0: settings.conf, 1: keys.conf, 2: the high score. Then the checks a player
// relies on: every problem names its line; a change merged into the file's own text reads back
// as that change whatever else the file holds (unknown lines, CRs, NULs, repeated names).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "platform/files/KeptFile.h"
#include "platform/input/KeyMap.h"
#include "platform/text/KeptLines.h"
#include "store/HighScoreFile.h"
#include "store/SettingsFile.h"

namespace {
void problemsNameTheirLines(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems)
    if (problem.rfind("line ", 0) != 0) std::abort();
}

void settings(const std::string& text) {
  KeptSettings read;
  problemsNameTheirLines(read.parse(text));
  KeptSettings merged;
  merged.parse(mergeLines(text, {{"sound", std::string("off")}, {"scale", std::string("7")}, {"backdrop", std::nullopt}}));
  if (merged.sound || merged.scale != 7 || !merged.backdrop) std::abort();
  // What the change did not touch reads as before.
  if (merged.music != read.music || merged.fullscreen != read.fullscreen || merged.musicVolume != read.musicVolume ||
      merged.pauseOnFocusLoss != read.pauseOnFocusLoss)
    std::abort();
}

void keys(const std::string& text) {
  KeyMap read = KeyMap::defaults();
  problemsNameTheirLines(read.parse(text));
  KeyMap merged = KeyMap::defaults();
  merged.parse(mergeLines(text, {{"Z", std::string("X, Q")}}));
  KeyMap expected = KeyMap::defaults();
  expected.parse("Z = X, Q\n");
  if (merged.codes[static_cast<std::size_t>(Key::Z)] != expected.codes[static_cast<std::size_t>(Key::Z)]) std::abort();
  if (merged.codes[static_cast<std::size_t>(Key::Left)] != read.codes[static_cast<std::size_t>(Key::Left)]) std::abort();
}

void highScore(const std::string& text) {
  std::int32_t score = -1;
  if (parseHighScore(text, score) && (score < 0 || text.find(std::to_string(score)) == std::string::npos)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string path = fuzzfile::scratchFolder("fuzz-kept") + "/kept.conf";
  fuzzfile::writeWhole(path, data + 1, size - 1);
  std::string text, why;
  KeptFile::Read got;
  {
    fuzzfile::QuietStderr quiet;  // a damaged file is said; the fuzzer's report is enough here
    KeptFile file(path, 64 * 1024, "the fuzzed file");
    got = file.load(text, why);
  }
  if (got == KeptFile::Read::Refused && why.empty()) std::abort();
  if (got == KeptFile::Read::Damaged && !text.empty()) std::abort();
  if (got != KeptFile::Read::Text) return 0;
  if (looksDamaged(text)) std::abort();
  switch (data[0] % 3) {
    case 0: settings(text); break;
    case 1: keys(text); break;
    default: highScore(text); break;
  }
  return 0;
}
