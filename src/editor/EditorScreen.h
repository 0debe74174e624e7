#pragma once
#include <functional>
#include <string>
#include <vector>

#include "EditorPanel.h"
#include "StageEdit.h"
#include "StagePicture.h"
#include "platform/input/WindowInput.h"
#include "platform/picture/Bitmap.h"

// The editor's whole picture and what the player's presses and clicks do to the stage. Knows no
// window: it is handed the input and draws into its own picture.
namespace editor {

class EditorScreen {
 public:
  EditorScreen(StageEdit& edit, std::string path);

  // Handles one press or mouse event; true when the picture changed.
  bool handle(const WindowInput& input);
  // Redraws everything (after the stage changed behind the screen's back, or a play test).
  void refresh();

  const TBitmap& picture() const { return picture_; }
  TBitmap& picture() { return picture_; }
  StagePicture& stagePicture() { return stage_; }

  // F5 asks for a play test of the stage as it stands (it keeps every rule): the shell runs it.
  std::function<void(const stage::StageData&)> onPlay;
  // Shown while a play test runs: the panel says so, and Escape returns.
  void setPlaying(bool playing);
  void say(std::string message);

  int chosen() const { return chosen_; }
  int facing() const { return facing_; }
  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }

 private:
  bool handleKey(const WindowInput& input);
  bool handleMouse(const WindowInput& input);
  void choose(int index);
  void placeAtCursor();
  void clearAtCursor();
  void turn();
  void save();
  void play();
  void drawOverlays();
  void drawPanelNow();
  void frame(const TRect& cell, TColor color, int thickness);

  StageEdit& edit_;
  std::string path_, name_;
  StagePicture stage_;
  TBitmap picture_;
  stage::StageData drawn_;
  bool drawnOnce_ = false;
  std::vector<stage::Problem> problems_;
  int chosen_;
  int facing_ = 1;
  int firstRow_ = 0;
  int cursorX_ = 7, cursorY_ = 7;
  std::string message_;
  bool playing_ = false;
};

}  // namespace editor
