#include "shell/PlayPause.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/Keys.h"
#include "shell/FitText.h"
#include "shell/KeyNames.h"
#include "platform/window/Window.h"
#include "shell/MainForm.h"

namespace {
constexpr int PollMs = 50;  // as often as play ticks, so a press is seen as soon as in play
// The sign, in the middle of the play field (the status band below it stays as it was), with
// the keys that leave it.
constexpr TRect SignRect{96, 158, 416, 234};
constexpr int SignColumns = 38;  // of the 8-pixel letters inside it
constexpr TColor SignBorder = clSilver;
}  // namespace

PlayPause::PlayPause(TMainForm& form)
    : form_(form), underSign_(SignRect.right - SignRect.left, SignRect.bottom - SignRect.top) {
  poll_.setInterval(PollMs);
  poll_.onTimer = [this] { whilePaused(); };
}

// A press of the pause key toggles. The focus rule toggles too, and is noted as a press of the
// pause key, so a recording of this run pauses and resumes its replay at the same ticks.
bool PlayPause::toggleWanted(bool focusRuleWants) {
  KeySource& keys = currentKeys();
  bool down = keys.isDown(Key::P);
  keys.forgetTaps();
  if (focusRuleWants && !down) {
    keys.notePress(Key::P);
    down = true;
  }
  bool pressed = down && !keyWasDown_;
  keyWasDown_ = down;
  return pressed;
}

bool PlayPause::pausesBeforeTick() {
  GameWindow* window = form_.window_;
  bool focusLost = form_.settings_.pauseOnFocusLoss && window && !window->hasFocus();
  if (!toggleWanted(focusLost)) return false;
  pause(focusLost ? Reason::FocusLoss : Reason::Key);
  return true;
}

void PlayPause::pause(Reason reason) {
  paused_ = true;
  reason_ = reason;
  presses_.ignoreHeldKeys();
  form_.Timer1.setEnabled(false);
  form_.MediaPlayer1.setPaused(true);
  poll_.setEnabled(true);
  showSign();
}

void PlayPause::resume() {
  paused_ = resuming_ = false;
  poll_.setEnabled(false);
  takeSignOff();
  form_.MediaPlayer1.setPaused(false);
  form_.Timer1.setEnabled(true);  // the next tick one full interval from now
}

// Play goes on once the pause key that asked for it is let go: a pad's Start, which also
// counts as Z, then never reaches play as a press of Z.
void PlayPause::whilePaused() {
  if (form_.closed()) {  // the window went while paused: nothing more to read
    poll_.setEnabled(false);
    return;
  }
  if (form_.beforeTimerEvent) form_.beforeTimerEvent();
  form_.updateWindow();  // F12 saves the paused picture now, not when play goes on
  KeySource& keys = currentKeys();
  if (helpTookThePoll(keys)) return;
  if (keys.isDown(Key::Escape)) {
    paused_ = resuming_ = false;
    poll_.setEnabled(false);
    takeSignOff();
    form_.MediaPlayer1.setPaused(false);
    form_.leavePlayForTitle();
    return;
  }
  if (resuming_) {
    keyWasDown_ = keys.isDown(Key::P);
    keys.forgetTaps();
    if (!keyWasDown_) resume();
    return;
  }
  GameWindow* window = form_.window_;
  bool focusBack = reason_ == Reason::FocusLoss && window && window->hasFocus();
  if (toggleWanted(focusBack)) resuming_ = true;
}

void PlayPause::showSign() {
  TCanvas& shown = form_.Image1.canvas();
  const TRect whole{0, 0, underSign_.width(), underSign_.height()};
  underSign_.canvas().copyRect(whole, shown, SignRect);
  shown.brushColor = SignBorder;
  shown.fillRect(SignRect);
  shown.brushColor = clBlack;
  shown.fillRect({SignRect.left + 2, SignRect.top + 2, SignRect.right - 2, SignRect.bottom - 2});
  shown.font.name = "ＭＳ ゴシック";
  shown.font.height = 32;
  shown.font.color = clWhite;
  shown.textOut(256 - 40, SignRect.top + 8, "PAUSE");
  // Long key names take a second line below PAUSE; longer still, an ellipsis.
  const std::vector<std::string> lines =
      hintLines({keyText(Key::P) + ": resume", "F1: help", keyText(Key::Escape) + ": title"}, SignColumns, 2);
  shown.font.height = 16;
  shown.font.color = clSilver;
  int y = SignRect.top + (lines.size() == 1 ? 50 : 42);
  for (const std::string& line : lines) {
    shown.textOut(std::max(SignRect.left + 4, 256 - columnsOf(line) * 4), y, line);
    y += 16;
  }
  form_.invalidate();
  form_.updateWindow();
}

void PlayPause::takeSignOff() {
  const TRect whole{0, 0, underSign_.width(), underSign_.height()};
  form_.Image1.canvas().copyRect(SignRect, underSign_.canvas(), whole);
  form_.invalidate();
  form_.updateWindow();
}

// The help over the paused picture: F1 opens it; while it is open, and until the key that
// closed it is let go, the pause reads no key of its own (Escape leaving the help does not
// also leave play).
bool PlayPause::helpTookThePoll(KeySource& keys) {
  const bool took = helpReadTheKeys(keys);
  if (took) keys.forgetTaps();  // a tap of the pause key the help took is no resume, and let go
  return took;
}

bool PlayPause::helpReadTheKeys(KeySource& keys) {
  if (help_.isOpen()) {
    help_.poll(keys);
    form_.showOverScreen(help_.isOpen() ? &help_.picture() : nullptr);
    if (!help_.isOpen()) waitForRelease_ = true;
    form_.updateWindow();
    return true;
  }
  presses_.poll(keys);
  if (waitForRelease_) {
    if (presses_.anyHeld()) return true;
    waitForRelease_ = false;
    keyWasDown_ = false;
  }
  if (!presses_.pressed(Key::F1)) return false;
  help_.open();
  form_.showOverScreen(&help_.picture());
  form_.updateWindow();
  return true;
}
