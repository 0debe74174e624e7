#pragma once
#include <functional>

#include "shell/KeyPresses.h"
#include "store/SettingsFile.h"
#include "platform/picture/Bitmap.h"
#include "platform/input/KeyMap.h"

// The options, from the title (Tab): window scale, fullscreen, effects and music on or off and
// their loudness, the backdrop at start, pause on focus loss, and the keys of play. Up and Down
// choose a line, Left and Right change its value, Return, Z or Space switches it (on a key's
// line: press the new key; Escape keeps the old one), Escape or Backspace leaves. Every
// change is applied and kept at once through the host; a pad works as the arrows, A and Back.
class OptionsScreen {
 public:
  struct Host {
    std::function<void(const KeptSettings&)> keep;  // apply and keep in settings.conf
    std::function<void(const KeyMap&)> keepKeys;    // apply and keep in keys.conf
    std::function<int()> scaleLimit;                // the largest window scale that fits
  };
  explicit OptionsScreen(Host host);

  void open(const KeptSettings& settings, const KeyMap& keys);
  bool isOpen() const { return open_; }
  void poll(KeySource& keys);
  const TBitmap& picture() const { return picture_; }

 private:
  void change(int step);
  void activate();
  void capture(int scancode);
  void draw();

  Host host_;
  TBitmap picture_;
  KeyPresses presses_;
  KeptSettings settings_;
  KeyMap keys_;
  int row_ = 0;
  bool open_ = false;
  bool capturing_ = false;
};
