/*
 * Keeps the best finished runs in a small text file, one run a line. load and enter of
 * BestRunsFile both go through read, which fetches the file, sets a damaged one aside, parses it
 * and, when there is none, starts from the older game's score. Entering a run then locks the
 * folder, reads afresh, places the run and replaces the file. A file that cannot be read sets
 * refused_, after which the object neither reads nor writes it again.
 */
#include "store/BestRuns.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderLock.h"
#include "platform/files/KeptFile.h"
#include "store/HighScoreFile.h"
#include "store/UserFiles.h"

namespace {
constexpr std::size_t MaxFileBytes = 64 * 1024;  // ten lines with room to spare
constexpr std::size_t MaxNameBytes = 40;

// Empty fields are kept, so n tabs always give n + 1 fields and an unknown date does not shift the
// ones after it.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

template <typename T>
bool number(const std::string& text, T& out, T low) {
  // from_chars takes no leading blank or plus sign and reports a number too big for T. Comparing
  // `end` with the end of the text refuses trailing characters such as "12x".
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() && out >= low;
}

// Checks the shape only, so a month 13 passes. Empty is accepted as a day not known. The length is
// tested first, which keeps the indexes below in range.
bool isDate(const std::string& d) {
  if (d.empty()) return true;
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

// A name keeps to one field of one line; a NUL would end it early where it is shown.
std::string fieldSafe(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text.substr(0, MaxNameBytes);
}

std::string dateOf(std::time_t when) {
  // A time that cannot be converted gives the empty string, the same as a date not known.
  std::tm local{};
  if (!localtime_r(&when, &local)) return {};
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}
}  // namespace

namespace bestruns {
std::vector<BestRun> parse(const std::string& text, std::size_t* unread) {
  std::vector<BestRun> runs;
  std::size_t start = 0, bad = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its newline.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = fieldsOf(line);
    BestRun run;
    // The field count is tested first because the other tests index into `f`. A floor of 0 is
    // accepted as not known, but the first floor must be at least 1. The zero for playTicks is
    // spelled as int64_t because number needs `out` and `low` to have the same type.
    if (f.size() != 7 || !number(f[0], run.score, 0) || !isDate(f[1]) || !number(f[2], run.floor, 0) ||
        !number(f[3], run.firstFloor, 1) || !number(f[5], run.playTicks, std::int64_t{0}) ||
        (f[4] != "-" && f[4].find_first_not_of("PT") != std::string::npos)) {
      ++bad;
      continue;
    }
    run.date = f[1];
    run.cleared = f[4] == "-" ? "" : f[4];
    run.player = fieldSafe(f[6]);
    runs.push_back(run);
  }
  // Every line read first: a file written by hand or another program need not be in order.
  std::stable_sort(runs.begin(), runs.end(), [](const BestRun& a, const BestRun& b) { return a.score > b.score; });
  // Runs cut here were read well, so they do not count as unread.
  if (runs.size() > Kept) runs.resize(Kept);
  if (unread) *unread = bad;
  return runs;
}

std::string text(const std::vector<BestRun>& runs) {
  std::string out =
      "# Pimbrook's best runs: score, date, floor, first floor, floors cleared (P papers, T tea set), "
      "ticks of 50 ms played, player\n";
  for (const BestRun& r : runs)
    out += std::to_string(r.score) + "\t" + r.date + "\t" + std::to_string(r.floor) + "\t" +
           std::to_string(r.firstFloor) + "\t" + (r.cleared.empty() ? "-" : r.cleared) + "\t" +
           std::to_string(r.playTicks) + "\t" + fieldSafe(r.player) + "\n";
  return out;
}

// Needs `runs` sorted best first. With 900, 500, 500, 300, a run of 500 goes before the 300 and
// gets place 4. If ten are kept and the last equals the new score, nothing is lower, the position
// is 10 and the answer is 0.
int enter(std::vector<BestRun>& runs, const BestRun& run) {
  auto at = std::find_if(runs.begin(), runs.end(), [&](const BestRun& r) { return r.score < run.score; });
  // Taken before the insert, which makes `at` invalid.
  const std::size_t place = static_cast<std::size_t>(at - runs.begin());
  if (place >= Kept) return 0;
  runs.insert(at, run);
  if (runs.size() > Kept) runs.resize(Kept);
  return static_cast<int>(place) + 1;
}
}  // namespace bestruns

std::string bestruns::today() { return dateOf(std::time(nullptr)); }

// Tries the user database, then USER, then a fixed name; an empty name counts as none at each
// step.
std::string bestruns::accountName() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
    return fieldSafe(entry->pw_name);
  const char* user = std::getenv("USER");
  return user && *user ? fieldSafe(user) : std::string("Player");
}

// False means only that the file could not be read. A missing or damaged file is a success with no
// lines. `text` returns the contents as found, so that enter can keep a copy of them.
bool BestRunsFile::read(std::vector<BestRun>& runs, std::string& why, std::string& text, std::size_t& unread) {
  bool absent = false;
  unread = 0;
  if (!readUserFile(path_, text, MaxFileBytes, absent, why)) return false;
  if (!absent && looksDamaged(text)) {
    // What a power cut before a sync leaves: kept beside, then taken as no file at all.
    const std::string kept = keepDamagedCopy(path_, text);
    if (!saidDamaged_)
      std::fprintf(stderr, "pimbrook: %s is empty or zeroed; %s\n", path_.c_str(),
                   kept.empty() ? "kept beside as .damaged, written anew" : ("cannot keep it beside: " + kept).c_str());
    saidDamaged_ = true;
    // From here a damaged file follows the path of a missing one, including the older score below.
    absent = true;
  }
  if (absent) text.clear();
  runs = bestruns::parse(text, &unread);
  if (!absent || oldHighScorePath_.empty()) return true;
  // No best runs yet: the score an older game kept is the first.
  std::string old;
  bool oldAbsent = false;
  std::int32_t score = 0;
  std::string oldWhy;
  // Trouble with the old file is not an error: the list simply starts empty.
  if (!readUserFile(oldHighScorePath_, old, 64, oldAbsent, oldWhy) || oldAbsent || !parseHighScore(old, score))
    return true;
  BestRun first;
  first.score = score;
  first.floor = 0;
  struct stat info {};
  // The file's last change stands in for the day of the run; if stat fails the date stays empty.
  if (::stat(oldHighScorePath_.c_str(), &info) == 0) first.date = dateOf(info.st_mtime);
  // Only in memory: nothing is written until a run is entered, so until then each load takes the
  // old score again.
  runs.push_back(first);
  return true;
}

std::vector<BestRun> BestRunsFile::load() {
  std::vector<BestRun> runs;
  if (path_.empty() || refused_) return runs;
  std::string why, text;
  std::size_t unread = 0;
  if (!read(runs, why, text, unread)) {
    refused_ = true;
    if (!saidRefused_) std::fprintf(stderr, "pimbrook: %s: %s; the best runs are left as they are\n", path_.c_str(), why.c_str());
    saidRefused_ = true;
    runs.clear();
  }
  return runs;
}

int BestRunsFile::enter(const BestRun& run) {
  if (path_.empty() || refused_) return 0;
  // The folder must exist before the lock below can be taken on it.
  if (std::string why = makeUserFolder(path_); !why.empty()) {
    std::fprintf(stderr, "pimbrook: cannot keep the best runs in %s: %s\n", path_.c_str(), why.c_str());
    return 0;
  }
  // Held until the function returns, so that reading, placing and writing are one step to other
  // programs that take the same lock.
  FolderLock lock(userFolderOf(path_), KeptFileLockWait);
  if (lock.timedOut()) {
    if (!saidBusy_)
      std::fprintf(stderr, "pimbrook: another program holds %s: this run is not kept among the best runs\n",
                   userFolderOf(path_).c_str());
    saidBusy_ = true;
    // refused_ stays false, so the next run tries again; only the message is limited to once.
    return 0;
  }
  std::vector<BestRun> runs;
  std::string why, text;
  std::size_t unread = 0;
  if (!read(runs, why, text, unread)) {
    refused_ = saidRefused_ = true;
    std::fprintf(stderr, "pimbrook: %s: %s; the best runs are left as they are\n", path_.c_str(), why.c_str());
    return 0;
  }
  const int place = bestruns::enter(runs, run);
  // Returns before any write, so a run that does not place leaves the file untouched, unread lines
  // included.
  if (place == 0) return 0;
  // The rewrite drops the lines that do not read: the file as it was is kept beside first.
  if (unread > 0) {
    if (std::string failed = keepDamagedCopy(path_, text); !failed.empty()) {
      std::fprintf(stderr, "pimbrook: %s has %zu lines that do not read and cannot be kept beside (%s); this run is not kept\n",
                   path_.c_str(), unread, failed.c_str());
      return 0;
    }
    std::fprintf(stderr, "pimbrook: %s had %zu lines that do not read; kept beside as .damaged\n", path_.c_str(), unread);
  }
  why = writeFileAtomically(path_, bestruns::text(runs));
  if (!why.empty()) {
    std::fprintf(stderr, "pimbrook: cannot keep the best runs in %s: %s\n", path_.c_str(), why.c_str());
    return 0;
  }
  // The place is given only after the write succeeded, so a caller never reports a place that was
  // not kept.
  return place;
}
