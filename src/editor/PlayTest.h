#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "StageData.h"

class GameWindow;
class TBitmap;

// The stage played as it stands, as --stage-file plays a file: the game's own main window runs
// in the editor's window, its picture where the editor shows the stage. The game ends itself
// (its window closed: the continue menu's quit, a stage error), or the editor ends it.
namespace editor {

class PlayTest {
 public:
  // Writes the stage to a private temporary file and starts it (intro, then play).
  // Throws PlatformError when the game's pictures cannot be loaded.
  PlayTest(GameWindow& window, TBitmap& picture, const stage::StageData& stage, std::uint32_t seed);
  ~PlayTest();
  PlayTest(const PlayTest&) = delete;
  PlayTest& operator=(const PlayTest&) = delete;

  // False when the temporary file could not be written (nothing started then; see error()).
  bool started() const;
  const std::string& error() const { return error_; }
  // True once the game closed its own window.
  bool over() const;

 private:
  struct Game;
  std::string folder_, error_;
  std::unique_ptr<Game> game_;
};

}  // namespace editor
