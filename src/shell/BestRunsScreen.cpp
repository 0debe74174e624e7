/*
 * Draws the list of best runs once, when it is opened, into a picture the screen keeps, and then
 * only waits for a key. Changes to the runs while it is open do not show until the next open. The
 * helpers above the class turn a run's fields into text that fits the fixed columns.
 */
#include "shell/BestRunsScreen.h"

#include <cstdio>
#include <string>

#include "platform/text/Printable.h"
#include "shell/FitText.h"
#include "shell/ScreenFrame.h"

namespace {
using screenframe::Ground, screenframe::Height, screenframe::Width;
// Play time is counted in game ticks; this turns it into seconds.
constexpr int TicksPerSecond = 20;
constexpr std::size_t PlayerColumns = 13;

struct Column { int x; const char* heading; };
constexpr Column No{16, "No."}, Score{48, "Score"}, Date{104, "Date"}, Floor{200, "Floor"}, Cleared{280, "Cleared"},
    Time{352, "Time"}, Player{408, "Player"};

// Floor 5 of a run begun on floor 3 reads "5 from 3", and one begun on the first floor just "5". A
// floor of 0 or less shows as a dash.
std::string floorText(const BestRun& r) {
  if (r.floor <= 0) return "-";
  std::string text = std::to_string(r.floor);
  if (r.firstFloor > 1) text += " from " + std::to_string(r.firstFloor);
  return text;
}
// A name past its column is cut at a character's edge, with a full stop.
std::string cutName(const std::string& name) {
  if (name.size() <= PlayerColumns) return name;
  // One place is kept for the full stop, so 14 plain letters become 12 and the stop. The length is
  // in bytes: if byte 12 lies inside a UTF-8 character, end moves back to that character's first
  // byte and the character is dropped whole.
  std::size_t end = PlayerColumns - 1;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end) + ".";
}
}  // namespace

// 1300 ticks are 65 seconds, "1:05"; 73000 ticks are 3650 seconds, "1:00:50". Part seconds are
// dropped.
std::string playTimeText(std::int64_t ticks) {
  const std::int64_t seconds = ticks / TicksPerSecond;
  const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

BestRunsScreen::BestRunsScreen() : picture_(Width, Height) {}

void BestRunsScreen::open(const std::vector<BestRun>& runs, const std::string& unreadable) {
  open_ = true;
  presses_.ignoreHeldKeys();  // the key that opened the list
  draw(runs, unreadable);
}

void BestRunsScreen::poll(KeySource& keys) {
  if (!open_) return;
  presses_.poll(keys);
  if (presses_.anyPressed()) open_ = false;
}

void BestRunsScreen::draw(const std::vector<BestRun>& runs, const std::string& unreadable) {
  TCanvas& c = picture_.canvas();
  screenframe::draw(c, "Pimbrook best runs", "", "any key: back to the title");
  c.brushColor = Ground;
  auto cell = [&](const Column& col, int y, const std::string& text) { c.textOut(col.x, y, text); };
  c.font.color = clYellow;
  for (const Column& col : {No, Score, Date, Floor, Cleared, Time, Player}) cell(col, 44, col.heading);
  int y = 70;
  c.font.color = clWhite;
  // y ends below the last row, where the messages that follow begin. Ten rows from 70 end at 330,
  // clear of the notes at 350.
  for (std::size_t i = 0; i < runs.size(); ++i, y += 26) {
    const BestRun& r = runs[i];
    char score[16];
    std::snprintf(score, sizeof score, "%.5d", int(r.score));
    cell(No, y, std::to_string(i + 1));
    cell(Score, y, score);
    cell(Date, y, r.date.empty() ? "-" : r.date);
    cell(Floor, y, floorText(r));
    cell(Cleared, y, r.cleared.empty() ? "-" : r.cleared);
    cell(Time, y, r.floor <= 0 ? "-" : playTimeText(r.playTicks));
    cell(Player, y, cutName(r.player));
  }
  // Tested before the empty list, so that a file that could not be read is not taken for one with
  // no runs.
  if (!unreadable.empty()) {
    cell(No, y, "The best runs cannot be read from this file:");
    cell(No, y + 20, shortened(printable(unreadable), 60));
    cell(No, y + 40, "It is left as it is; no run is entered in it.");
  } else if (runs.empty()) {
    cell(No, y, "No run has ended yet: the first to end is the best so far.");
  }
  c.font.color = clSilver;
  cell(No, 350, "Cleared: one letter a floor, P the four papers, T the tea set.");
  cell(No, 370, "Floor: the last floor played (\"from N\": the run started there).");
}
