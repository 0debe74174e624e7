#pragma once
#include <string>

// The highest of the game's own floors a player has reached, kept as a number in a small file
// beside the best runs, so the title can offer a start at any floor up to it. Floor 1 is
// always open; no file is floor 1.
class FloorsReachedFile {
 public:
  explicit FloorsReachedFile(std::string path) : path_(std::move(path)) {}
  // The highest floor reached (1..8). A file that cannot be read or holds no floor is said
  // once on standard error and counts as floor 1; it is never written then.
  int load();
  // Notes that `floor` was reached: the file is read again under a lock on its folder and only
  // raised. A failure is said on standard error; play goes on.
  void reach(int floor);

 private:
  bool read(int& floor, std::string& why);

  std::string path_;
  bool refused_ = false;
  int known_ = 1;
};
