/*
 * Decides, poll by poll, whether the keys belong to a screen lying over the title or to the title
 * itself. An open screen gets the poll and its picture is handed on again through hooks_.show;
 * with none open, the keys that open one are looked for. A screen that ends goes through close(),
 * which takes the picture away and keeps the title from reading keys until they are let go. The
 * pictures shown belong to this object or to the options screen, and are passed on as plain
 * pointers.
 */
#include "shell/TitleScreens.h"

#include <utility>

#include "shell/KeyNames.h"

namespace {
constexpr TRect Box{96, 184, 416, 278};
const char* const Face = "ＭＳ ゴシック";
}  // namespace

TitleScreens::TitleScreens(Hooks hooks) : hooks_(std::move(hooks)), question_(512, 432) {}

// Waiting for release is dropped here because ignoreHeldKeys() takes over the job of keeping old
// keys from acting.
void TitleScreens::reset() {
  if (open_ != Open::None) hooks_.show(nullptr);
  open_ = Open::None;
  waitForRelease_ = false;
  presses_.ignoreHeldKeys();
}

// Leaves waitForRelease_ set, so the key that ended the screen is not also read by the title.
void TitleScreens::close() {
  open_ = Open::None;
  hooks_.show(nullptr);
  waitForRelease_ = true;
}

bool TitleScreens::poll(KeySource& keys) {
  switch (open_) {
    case Open::Help:
      help_.poll(keys);
      if (help_.isOpen())
        hooks_.show(&help_.picture());
      else
        close();
      return true;
    case Open::Options:
      // This state is entered only with options_ set, so the pointer must stay set while the
      // screen is open.
      options_->poll(keys);
      if (options_->isOpen()) {
        hooks_.show(&options_->picture());
      } else {
        // Called before close(), so the title's lines are renewed before the picture over them
        // goes away.
        if (hooks_.keysChanged) hooks_.keysChanged();
        close();
      }
      return true;
    case Open::BestRuns:
      bestRuns_.poll(keys);
      if (bestRuns_.isOpen())
        hooks_.show(&bestRuns_.picture());
      else
        close();
      return true;
    case Open::Quit:
      presses_.poll(keys);
      if (presses_.pressed(Key::Escape) || presses_.pressed(Key::Return)) {
        // The question's picture is not taken down on this path; any other key goes through
        // close(), which does so.
        open_ = Open::None;
        hooks_.quit();
      } else if (presses_.anyPressed()) {
        close();
      }
      return true;
    case Open::None:
      break;
  }
  presses_.poll(keys);
  if (waitForRelease_) {
    // Any held key counts here, not just the one that closed the screen.
    if (presses_.anyHeld()) return true;
    waitForRelease_ = false;
  }
  // The order decides when several keys go down in one poll: F1 wins over Tab, Tab over F2, F2
  // over Escape. A key whose hook or screen is not set falls through to false, so the title still
  // gets that poll.
  if (presses_.pressed(Key::F1)) {
    open_ = Open::Help;
    help_.open();
    hooks_.show(&help_.picture());
  } else if (presses_.pressed(Key::Tab) && options_) {
    open_ = Open::Options;
    openOptions_(*options_);
    hooks_.show(&options_->picture());
  } else if (presses_.pressed(Key::F2) && hooks_.bestRuns) {
    open_ = Open::BestRuns;
    std::string unreadable;
    // Fetched anew at each opening, so the list can include runs added since the last time.
    const std::vector<BestRun> runs = hooks_.bestRuns(unreadable);
    bestRuns_.open(runs, unreadable);
    hooks_.show(&bestRuns_.picture());
  } else if (presses_.pressed(Key::Escape) && hooks_.quit) {
    open_ = Open::Quit;
    drawQuestion();
    hooks_.show(&question_);
    // The question is answered through the same presses_ that saw the key opening it, so that key
    // must not count as the answer while it is still down.
    presses_.ignoreHeldKeys();
  } else {
    return false;
  }
  return true;
}

// The question, in a box over the title as it is shown now.
void TitleScreens::drawQuestion() {
  TCanvas& c = question_.canvas();
  // The title goes in first, since the box covers just the middle of the picture.
  c.draw(0, 0, hooks_.title());
  c.brushColor = clSilver;
  c.fillRect(Box);
  c.brushColor = clBlack;
  // Filling black two pixels inside the silver box leaves a silver frame.
  c.fillRect({Box.left + 2, Box.top + 2, Box.right - 2, Box.bottom - 2});
  c.font.name = Face;
  c.font.color = clWhite;
  c.font.height = 24;
  c.textOut(Box.left + 74, Box.top + 12, "Quit Pimbrook?");
  c.font.height = 16;
  c.font.color = clYellow;
  c.textOut(Box.left + 22, Box.top + 48, keyText(Key::Escape) + " or " + keyText(Key::Return) + ": quit");
  c.font.color = clSilver;
  c.textOut(Box.left + 22, Box.top + 68, "any other key: stay");
}
