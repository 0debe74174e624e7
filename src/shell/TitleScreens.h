#pragma once
#include <functional>

#include "shell/BestRunsScreen.h"
#include "shell/HelpScreen.h"
#include "shell/KeyPresses.h"
#include "shell/OptionsScreen.h"
#include "platform/picture/Bitmap.h"

// What the title screen offers besides starting a game: F1 the help, Tab the options, F2 the
// best runs (where they are kept), the key of "Back to the title" (Escape unless rebound) the
// question whether to quit (asked in the picture: that key or Return again quits, any other
// key stays). Each is shown over the title on a picture of its own, so the title comes back
// exactly as it was. While none is open, and until the key that closed one is let go, the
// title reads its keys as it always has.
class TitleScreens {
 public:
  struct Hooks {
    std::function<const TBitmap&()> title;          // the title picture as shown
    std::function<void(const TBitmap*)> show;       // a picture over the title, null: none
    std::function<void()> quit;                     // close the game; null: no quit
    // The runs kept (`unreadable`: the file's name when it cannot be read); null: no list (F2).
    std::function<std::vector<BestRun>(std::string& unreadable)> bestRuns;
    std::function<void()> keysChanged;              // the options closed: the title's lines anew
  };
  explicit TitleScreens(Hooks hooks);
  // The options screen Tab opens, and what opens it (with the settings as they are now);
  // without one, Tab does nothing.
  void setOptions(OptionsScreen* options, std::function<void(OptionsScreen&)> open) {
    options_ = options;
    openOptions_ = std::move(open);
  }

  // The title was (re)shown: a key still held from before acts only once pressed again.
  void reset();
  // One poll on the title: true when the poll was this one's (a screen is open, or the key
  // that closed one is still held), so the title must not read it.
  bool poll(KeySource& keys);
  enum class Open { None, Help, Options, Quit, BestRuns };
  Open open() const { return open_; }

 private:
  void drawQuestion();
  void close();

  Hooks hooks_;
  OptionsScreen* options_ = nullptr;
  std::function<void(OptionsScreen&)> openOptions_;
  HelpScreen help_;
  BestRunsScreen bestRuns_;
  TBitmap question_;
  KeyPresses presses_;
  Open open_ = Open::None;
  bool waitForRelease_ = false;
};
