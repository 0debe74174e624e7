#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Keys.h"

class GameWindow;
class TMainForm;

namespace benchdata {

// The data folder the benchmarks load: $PIMBROOK_BENCH_DATA, else the build's generated data,
// else a stand-in made in /tmp (plain pictures of the right sizes, the shipped stages missing).
struct DataFolder {
  std::string path;
  bool generated = false;  // true: the game's own generated data
};
const DataFolder& dataFolder();

// The shipped stage with the most characters (1..8), or 0 when the data holds no stages.
int busiestShippedStage(int* characters = nullptr);
std::string shippedStagePath(int number);

// Writes stage bytes into a scratch folder and returns the path.
std::string writeScratchStage(const std::string& name, const std::string& bytes);
std::string writeScratchStage(const std::string& name, const std::vector<std::string>& rows);

// One headless main window over the bench data, driven by hand exactly as the message loop
// drives it: the play timer's event runs the play tick and shows the frame.
class GameSession {
 public:
  // With a stage file, stage 1 is read from it.
  explicit GameSession(const std::string& stageFile = "", unsigned seed = 20240601);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Starts stage `number` as the continue menu does (the intro is skipped: play begins now).
  void startStage(int number);
  void restart() { startStage(stage_); }
  // One play tick, as the play timer fires it.
  void tick();
  // The stage goes on and the player still has a life (no spot-light frames yet).
  bool playing() const;

  TMainForm& form() { return *form_; }
  ManualKeys keys;

 private:
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<TMainForm> form_;
  int stage_ = 1;
};

// Keys for a busy player: walks, turns, charges against what is behind her and dashes, in a
// fixed pattern that repeats every few seconds of play.
void scriptedPlayerKeys(ManualKeys& keys, long tick);

}  // namespace benchdata
