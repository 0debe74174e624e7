#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One finished run as the best runs keep it.
struct BestRun {
  std::int32_t score = 0;
  std::string date;         // "YYYY-MM-DD", the day the run ended; empty: not known
  std::string player;       // who played it
  int floor = 0;            // the last floor played; 0: not known (the old high-score file)
  int firstFloor = 1;       // the floor the run started at
  std::string cleared;      // one letter per floor cleared in turn: P the papers, T the tea set
  std::int64_t playTicks = 0;  // the time played on all its floors, in 50 ms ticks
};

// The ten best final scores, best first. The text keeps one run a line, its fields split by
// tabs: score, date, floor, first floor, floors cleared ("-" for none), ticks played, player.
namespace bestruns {
constexpr std::size_t Kept = 10;
// The ten best runs of a file's text, every line read; a line that does not read is left out
// (counted in `unread` when given).
std::vector<BestRun> parse(const std::string& text, std::size_t* unread = nullptr);
std::string text(const std::vector<BestRun>& runs);
// Puts `run` among `runs` (a run with the same score as one kept goes after it) and keeps the
// ten best: its place from 1, or 0 when it is not among them.
int enter(std::vector<BestRun>& runs, const BestRun& run);
// The day it is now ("YYYY-MM-DD", local time), for the run that just ended.
std::string today();
// The name the account goes by: the player's name until the options give another.
std::string accountName();
}  // namespace bestruns

// The best runs kept in a file beside the old high-score file. The first time there is no such
// file, the old file's score (a game kept it there before) becomes the first entry, and the old
// file is never read again once the best runs exist.
class BestRunsFile {
 public:
  BestRunsFile(std::string path, std::string oldHighScorePath)
      : path_(std::move(path)), oldHighScorePath_(std::move(oldHighScorePath)) {}
  // The runs kept; none when there is no file (or no path). A file that cannot be read is said
  // once on standard error and left as it is.
  std::vector<BestRun> load();
  // Enters a finished run: the file is read again under a lock on its folder and written
  // atomically, so two games ending at once both count. When lines that do not read would be
  // dropped, the file is first kept beside as PATH.damaged. Its place from 1, or 0 when it is not
  // among the ten (or cannot be kept; said on standard error).
  int enter(const BestRun& run);
  const std::string& path() const { return path_; }
  bool refused() const { return refused_; }  // the file could not be read: it is left alone

 private:
  bool read(std::vector<BestRun>& runs, std::string& why, std::string& text, std::size_t& unread);

  std::string path_;
  std::string oldHighScorePath_;
  bool refused_ = false;
  bool saidRefused_ = false;
  bool saidDamaged_ = false;
  bool saidBusy_ = false;
};
