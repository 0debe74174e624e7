#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorPanel.h"
#include "editor/StageEdit.h"
#include "editor/StagePicture.h"
#include "editor/WorkBackup.h"
#include "platform/input/WindowInput.h"
#include "platform/picture/Bitmap.h"

// The editor's whole picture and what the player's presses and clicks do to the stage. Knows no
// window: it is handed the input and draws into its own picture. Questions (leave with unsaved
// changes? bring back a backup?) and the help are drawn in the same picture.
namespace editor {

class EditorScreen {
 public:
  // `backups` false: another editor has the set open, this one keeps no backups (WorkBackup).
  EditorScreen(StageEdit& edit, std::string path, bool backups = true);

  // Handles one press or mouse event; true when the picture changed.
  bool handle(const WindowInput& input);
  // Redraws everything (after the stage changed behind the screen's back, or a play test).
  void refresh();

  const TBitmap& picture() const { return picture_; }
  TBitmap& picture() { return picture_; }
  StagePicture& stagePicture() { return stage_; }

  // F5 (from the player's cell) and F6 (the player moved to the cursor's cell for the test
  // only) ask for a play test of a stage that keeps every rule: the shell runs it.
  std::function<void(const stage::StageData&)> onPlay;
  // The editor is to close: asked for with nothing unsaved, or once the question is answered.
  std::function<void()> onLeave;
  // Shown while a play test runs: the panel says so, and Escape returns.
  // While playing, the panel says `what` is played.
  void setPlaying(bool playing, std::string what = "Playing the stage as it stands.");
  void say(std::string message);
  // The panel's heading, in place of the file's name (a set's stage: its place in the set).
  void setCaption(std::string caption) { caption_ = std::move(caption); }

  // The window's close box, Escape or Ctrl+Q: leaves at once without unsaved changes (the
  // backup removed), else asks Save / Discard / Cancel. True when the editor may close now.
  bool requestLeave();
  // The end of the session: a clean exit (nothing unsaved, no backup found and still to be
  // answered) removes the backup; unsaved work keeps it, whatever ended the editor.
  void finish();
  // The editor is ending without a word from the player (a stop signal, the display lost):
  // the unsaved work goes to the backup now. The backup's path when it holds unsaved work
  // (written now or found at the start and not answered yet), else empty; *why says a
  // failure to write it.
  std::string keepWork(std::string* why);
  bool asking() const { return question_ != Question::None; }
  // The backup found at the start is offered (its question is up or comes when shown).
  bool offersBackup() const { return found_.has_value(); }
  // The answer to the backup's question: 'r' restores it, 'd' discards it, 'c' keeps it.
  void answerBackup(char choice);
  // A set opened with the backups of several stages: one question lists them all (`names`)
  // over this screen; the answer ('r' all back, 'd' all discarded, 'c' each stage asks when
  // shown) goes to onBackupsAnswer.
  void askAboutBackups(std::vector<std::string> names);
  std::function<void(char)> onBackupsAnswer;
  // A set's stages and their states, for the panel; unset for one stage file.
  std::function<SetView()> setView;
  // The piece chosen, its tab's scroll and its facing, as another stage's screen has them (the
  // palette goes with the player from stage to stage of a set).
  void takePalette(const EditorScreen& other);

  int chosen() const { return chosen_; }
  int facing() const { return facing_; }
  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }
  const std::string& message() const { return message_; }

 private:
  enum class Question { None, Leave, Restore, Backups };
  bool handleKey(const WindowInput& input);
  bool handleMouse(const WindowInput& input);
  bool handleQuestion(const WindowInput& input);
  bool handleCtrlKey(const WindowInput& input);
  void choose(int index);
  void setChosen(int index);
  void chooseLayer(Layer layer);
  void placeAt(int x, int y);
  void clearAt(int x, int y);
  void pick(int x, int y);
  void turn(bool back);
  void save();
  void dropOffGrid();
  void play(bool fromCursor);
  void copyMarked(bool cutToo);
  void startPaste();
  void pasteAt(int x, int y);
  void floodFill();
  void afterChange();
  void tell(const std::string& what);
  void answer(char choice);
  void drawOverlays();
  void drawQuestion();
  std::vector<std::string> questionLines() const;
  int buttonTop() const;
  void drawHelp();
  void drawPanelNow();
  void frame(const TRect& cell, TColor color, int thickness);
  void frameCells(int x0, int y0, int x1, int y1, TColor color);
  bool cellAt(int px, int py, int& x, int& y) const;

  StageEdit& edit_;
  std::string path_, name_, caption_;
  WorkBackup backup_;
  StagePicture stage_;
  TBitmap picture_;
  std::uint64_t drawnRevision_ = 0, backupRevision_ = 0;
  bool drawnOnce_ = false;
  bool backupWritten_ = false;  // this session wrote the backup: it holds the work
  std::vector<stage::Problem> problems_;
  int chosen_;
  static constexpr int DefaultFacing = 1;  // down
  int facing_ = DefaultFacing;
  int firstRow_ = 0;
  int cursorX_ = 7, cursorY_ = 7;
  std::string message_;
  std::string pagedMessage_;  // the message messagePage_ is a page of
  int messagePage_ = 0;
  bool playing_ = false, help_ = false;
  std::string playingText_;
  Question question_ = Question::None;
  std::optional<stage::StageData> found_;  // the backup offered back, until answered
  std::vector<std::string> backupNames_;   // the stages the set's question lists
  // The mouse: a drag paints (button 1) or clears (3) as one step; with Shift it marks a
  // rectangle to fill, with Ctrl a rectangle to copy.
  enum class Drag { None, Paint, Clear, Fill, Mark } drag_ = Drag::None;
  int dragX_ = 0, dragY_ = 0;
  bool marked_ = false;
  int markX0_ = 0, markY0_ = 0, markX1_ = 0, markY1_ = 0;
  std::optional<CellBlock> clip_;
  bool pasting_ = false;
};

}  // namespace editor
