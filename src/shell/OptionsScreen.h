#pragma once
#include <functional>
#include <string>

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
    std::function<std::string()> accountName;       // the player's name until one is typed
  };
  explicit OptionsScreen(Host host);

  void open(const KeptSettings& settings, const KeyMap& keys);
  bool isOpen() const { return open_; }
  void poll(KeySource& keys);
  const TBitmap& picture() const { return picture_; }
  // Text typed while the player's name is being written (the window's text input).
  void type(const std::string& text);
  // A line to show the first time the screen opens (what was wrong in keys.conf or
  // settings.conf when the game started).
  void sayOnFirstOpen(std::string note) { startNote_ = std::move(note); }
  const std::string& note() const { return note_; }

 private:
  void change(int step);
  void activate();
  void capture(int scancode);
  void setCapturing(bool on);
  void eraseLastCharacter();
  void draw();

  Host host_;
  TBitmap picture_;
  KeyPresses presses_;
  KeptSettings settings_;
  KeyMap keys_;
  int row_ = 0;
  bool open_ = false;
  bool capturing_ = false;
  bool typing_ = false;      // the player's name is being typed
  std::string nameBefore_;   // the name kept before the typing
  bool resetAsked_ = false;  // the reset's line was chosen once: the next Return resets
  std::string note_;         // why a key was refused, which action lost one, ...
  std::string startNote_;
};
