#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/input/Keys.h"

// Which keyboard keys (by SDL scancode number) stand for each of the game's keys. The defaults
// are the game's own keys; a player may change them in $XDG_CONFIG_HOME/pimbrook/keys.conf:
//   # comment
//   Z = Z, Q             (up to four keys, by SDL's scancode names)
//   X = none             (no key at all)
// Keys not named in the file keep their defaults. A key of the screens (F1, F2, Tab, F9 but for
// the backdrop, F10-F12, Return, Backspace) is no key of play: such a line is skipped.
struct KeyMap {
  static constexpr int PerKey = 4;
  std::array<std::array<int, PerKey>, static_cast<size_t>(Key::Count)> codes{};  // 0: unused

  static KeyMap defaults();
  // Applies the file's lines over this map. A bad line is skipped alone and the others apply;
  // what is wrong comes back one message a problem, each naming its line: a bad line (one
  // giving a key of the screens to play among them), a game key given again (the later line
  // counts), a keyboard key that stands for two game keys.
  std::vector<std::string> parse(const std::string& text);
  bool holds(Key key, int scancode) const;
};

// The player's file, or "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string userKeyMapPath();
// The defaults with the player's file applied. Its problems are reported on standard error
// under the file's name; a file that cannot be read (a folder, a pipe, too large) is named in
// one line and the usual keys are used. No file at all is the usual case and says nothing.
// Each call starts the run's record of the file afresh (what keepUserKeyMap changes is measured from it).
KeyMap loadUserKeyMap();

// The map the real keyboard reads now, and a new one for it (the options screen).
KeyMap activeKeyMap();
void useKeyMap(const KeyMap& map);
// The map as keys.conf lines, one per key of play, by SDL's scancode names.
std::string keyMapText(const KeyMap& map);
// Keeps the keys changed since the last call in the player's keys.conf as settings.conf is
// kept (KeptFile): only their lines written, every other line as it stands, under the folder's
// lock after reading the file again; a file refused at start is never written over. Each kind
// of failure is said once on standard error.
void keepUserKeyMap(const KeyMap& map);
// A keyboard key (scancode) as this layout labels it, or its position's name.
std::string scancodeLabel(int scancode);
// The keyboard key last pressed in the game window since the last call (a scancode), else 0.
int takeLastKeyDown();
// While the options wait for a new key, the window's own keys (F10, F11, Alt+Enter, F12) do
// nothing there: the key goes to the capture alone, which takes it or refuses it.
void setKeyCapture(bool on);
bool keyCaptureOn();
