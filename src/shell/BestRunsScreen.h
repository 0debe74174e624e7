#pragma once
#include <string>
#include <vector>

#include "platform/picture/Bitmap.h"
#include "shell/KeyPresses.h"
#include "store/BestRuns.h"

// The ten best runs kept (F2 on the title): score, date, the floor reached (and the floor it
// started at, when not the first), how each floor was cleared, the time played and who played.
// Any key leaves.
class BestRunsScreen {
 public:
  BestRunsScreen();
  // `unreadable`: the file's name when it could not be read, said instead of "no run yet".
  void open(const std::vector<BestRun>& runs, const std::string& unreadable = {});
  bool isOpen() const { return open_; }
  void poll(KeySource& keys);
  const TBitmap& picture() const { return picture_; }

 private:
  void draw(const std::vector<BestRun>& runs, const std::string& unreadable);

  TBitmap picture_;
  KeyPresses presses_;
  bool open_ = false;
};

// A run's time as the list shows it: "m:ss" ("h:mm:ss" from an hour on).
std::string playTimeText(std::int64_t ticks);
