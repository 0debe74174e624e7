/*
 * Turns key timeline text into a list of times and key masks, and answers which keys are held at a
 * given time. KeyTimeline::parse reads each content line into an entry, maskAt searches those
 * entries by time, and TimelineKeys asks it with the application's clock. keysText and
 * recordedStartLine write the format that parse reads, so recorded text can be read back.
 */
#include "platform/input/Keys.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include "platform/Application.h"
#include "platform/files/FileBytes.h"
#include "platform/text/Printable.h"
#include "platform/text/TextLines.h"

namespace {
// "Left+Z" -> mask; "-" -> 0. False names the bad key in `bad`.
bool parseKeys(const std::string& text, unsigned& mask, std::string& bad) {
  mask = 0;
  if (text == "-") return true;
  size_t start = 0;
  // Cuts one name per turn: "Left+Z" gives "Left", then start moves past the plus to "Z". A
  // trailing plus, as in "Z+", leaves an empty name, which is refused.
  while (true) {
    size_t plus = text.find('+', start);
    std::string name = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    Key key;
    if (!keyFromName(name, key)) {
      bad = name.empty() ? std::string("(empty key name)") : "unknown key \"" + printable(name) + "\"";
      return false;
    }
    mask |= 1u << static_cast<unsigned>(key);
    if (plus == std::string::npos) return true;
    start = plus + 1;
  }
}

constexpr const char* StartPrefix = "# pimbrook ";

// "# pimbrook seed N stage S", exactly; any other first line starting "# pimbrook " is an error.
bool parseStartLine(const std::string& line, std::uint32_t& seed, int& stage) {
  unsigned long long n = 0;
  int s = 0;
  char tail = 0;
  // The %c catches whatever follows the stage: a line that ends there fills two fields, while
  // "stage 3x" fills three and is refused.
  if (std::sscanf(line.c_str(), "# pimbrook seed %llu stage %d%c", &n, &s, &tail) != 2) return false;
  if (n > 0xFFFFFFFFull || s < 0 || s > 8) return false;
  // "stage 03" scans as 3 but is rebuilt as "stage 3", so the comparison turns it away.
  if (line != recordedStartLine(static_cast<std::uint32_t>(n), s)) return false;  // no signs, no padding
  seed = static_cast<std::uint32_t>(n);
  stage = s;
  return true;
}
}  // namespace

std::string recordedStartLine(std::uint32_t seed, int stage) {
  return std::string(StartPrefix) + "seed " + std::to_string(seed) + " stage " + std::to_string(stage);
}

std::string keysText(unsigned mask) {
  if (mask == 0) return "-";
  std::string text;
  // Names come out in bit order, not in the order they were read: "Left+Z" parses to bits 4 and 2,
  // mask 20, and is written back as "Z+Left".
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i) {
    if (!((mask >> i) & 1u)) continue;
    if (!text.empty()) text += '+';
    text += keyName(static_cast<Key>(i));
  }
  return text;
}

bool KeyTimeline::parse(const std::string& text, std::string& error) {
  std::string firstLine = trimmed(text.substr(0, text.find('\n')));
  bool hasStart = firstLine.rfind(StartPrefix, 0) == 0;
  std::uint32_t seed = 0;
  int stage = 0;
  if (hasStart && !parseStartLine(firstLine, seed, stage)) {
    error = "key timeline line 1: expected \"# pimbrook seed N stage S\" (S 0..8) in \"" + printable(firstLine) + "\"";
    return false;
  }
  std::vector<Entry> parsed;
  bool ok = forEachContentLine(text, [&](int lineNo, const std::string& raw, const std::string& line) {
    auto fail = [&](const std::string& why) {
      error = "key timeline line " + std::to_string(lineNo) + ": " + why + " in \"" + printable(trimmed(raw)) + "\"";
      return false;
    };
    size_t space = line.find_first_of(" \t");
    if (space == std::string::npos) return fail("expected \"MS KEYS\"");
    std::string msText = line.substr(0, space);
    std::string keysText = trimmed(line.substr(space));
    if (keysText.find_first_of(" \t") != std::string::npos) return fail("extra text after the keys");
    // strtoll would accept a sign and would stop quietly at a letter, reading "12x" as 12, so
    // digits are checked first and only the range is left to test.
    if (msText.empty() || !std::all_of(msText.begin(), msText.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return fail("MS is not a whole number of milliseconds");
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good line.
    errno = 0;
    long long ms = std::strtoll(msText.c_str(), nullptr, 10);
    if (errno == ERANGE) return fail("MS is too large");
    // maskAt's binary search needs times in ascending order. Equal times pass.
    if (!parsed.empty() && ms < parsed.back().ms) return fail("MS goes back in time");
    unsigned mask = 0;
    std::string bad;
    if (!parseKeys(keysText, mask, bad)) return fail(bad);
    parsed.push_back({ms, mask});
    return true;
  });
  if (!ok) return false;
  // Reached only when the whole text has passed, so a failed parse leaves the earlier entries and
  // recorded start as they were.
  entries_ = std::move(parsed);
  hasRecordedStart_ = hasStart;
  recordedSeed_ = seed;
  recordedStage_ = stage;
  error.clear();
  return true;
}

bool KeyTimeline::loadFile(const std::string& path, std::string& error) {
  // A line per key change: an hour of the soak's busiest keys is well under a megabyte.
  constexpr std::size_t MaxTimelineBytes = 16u << 20;
  std::string text, why;
  if (!readFileText(path, text, MaxTimelineBytes, &why)) {
    entries_.clear();
    error = "cannot read " + printable(path, 4096) + " (" + why + ")";
    return false;
  }
  if (parse(text, error)) return true;
  error = printable(path, 4096) + ": " + error;
  return false;
}

// The search finds the first entry later than ms and steps back one. With entries at 0, 100 and
// 100, asking for 100 gives the second of the two; a time before the first entry holds no keys.
unsigned KeyTimeline::maskAt(std::int64_t ms) const {
  // The last entry at or before ms wins (several at one time: the last line counts).
  auto it = std::upper_bound(entries_.begin(), entries_.end(), ms,
                             [](std::int64_t t, const Entry& e) { return t < e.ms; });
  if (it == entries_.begin()) return 0;
  return std::prev(it)->mask;
}

bool TimelineKeys::isDown(Key key) const {
  return (timeline_.maskAt(Application.now()) >> static_cast<unsigned>(key)) & 1u;
}
