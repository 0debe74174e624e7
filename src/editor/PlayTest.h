#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/StageSource.h"
#include "stagefile/StageData.h"

class GameWindow;
class TBitmap;

// The stage played as it stands, as --stage-file plays a file: the game's own main window runs
// in the editor's window, its picture where the editor shows the stage. The game ends itself
// (its window closed: a stage error), the stage ends (cleared, lost, Escape to the title: the
// play test stops there, before the tally), or the editor ends it.
namespace editor {

class PlayTest {
 public:
  // Starts the stage as it stands (intro, then play). Throws PlatformError when the game's pictures cannot be loaded.
  PlayTest(GameWindow& window, TBitmap& picture, const stage::StageData& stage, std::uint32_t seed);
  // The whole set as --stage-set plays it, from its first stage through the intros, the
  // tallies, the continue menu and the ending: it is over once the game comes to its title.
  PlayTest(GameWindow& window, TBitmap& picture, std::vector<NamedStage> stages, const std::string& title, std::uint32_t seed);
  ~PlayTest();
  PlayTest(const PlayTest&) = delete;
  PlayTest& operator=(const PlayTest&) = delete;

  // True once the game closed its own window, or the stage ended (cleared, lost, left for the
  // title): the game never goes on past the stage.
  bool over() const;
  // One line on how the stage ended ("Cleared in 42 s by the four papers."), empty while it runs.
  const std::string& result() const { return result_; }
  // The whole set: called with the stage's number (from 1) each time another stage starts.
  std::function<void(int)> onStage;

 private:
  struct Game;
  void start();
  void watch();
  void watchSet();
  std::string result_;
  std::int32_t playTicks_ = 0;
  bool wholeSet_ = false, endingSeen_ = false;
  int lastStage_ = 0;
  std::int32_t score_ = 0;
  std::unique_ptr<Game> game_;
};

}  // namespace editor
