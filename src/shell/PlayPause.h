#pragma once
#include "shell/HelpScreen.h"
#include "shell/KeyPresses.h"
#include "platform/Application.h"
#include "platform/picture/Bitmap.h"

class TMainForm;

// Pausing play: the pause key (P, Pause, a pad's Start) or, when asked for, the window losing
// its focus stops the play timer and the music and shows a sign over the play field. The sign
// is drawn on the shown picture only and taken off again before play goes on, so the frame the
// play tick composes never holds it. While paused a timer of its own keeps reading the keys:
// the pause key again resumes (play goes on when it is let go), Escape leaves to the title as
// it does in play, F1 shows the help over the paused picture (any key back to the pause).
class PlayPause {
 public:
  explicit PlayPause(TMainForm& form);
  PlayPause(const PlayPause&) = delete;
  PlayPause& operator=(const PlayPause&) = delete;

  // Runs first in every play tick: true when the tick must not run because play now pauses.
  bool pausesBeforeTick();
  bool paused() const { return paused_; }

 private:
  enum class Reason { Key, FocusLoss };
  bool toggleWanted(bool focusRuleWants);
  void pause(Reason reason);
  void resume();
  void whilePaused();
  void showSign();
  void takeSignOff();
  bool helpTookThePoll(KeySource& keys);
  bool helpReadTheKeys(KeySource& keys);

  TMainForm& form_;
  TTimer poll_;
  TBitmap underSign_;
  bool paused_ = false;
  bool resuming_ = false;  // the pause key was pressed again; play goes on when it is let go
  Reason reason_ = Reason::Key;
  bool keyWasDown_ = false;
  HelpScreen help_;
  KeyPresses presses_;
  bool waitForRelease_ = false;  // the key that closed the help is still held
};
