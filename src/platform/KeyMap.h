#pragma once
#include <array>
#include <string>

#include "Keys.h"

// Which keyboard keys (by SDL scancode number) stand for each of the game's keys. The defaults
// are the game's own keys; a player may change them in $XDG_CONFIG_HOME/pimbrook/keys.conf:
//   # comment
//   Z = Z, Return        (up to four keys, by SDL's scancode names)
// Keys not named in the file keep their defaults.
struct KeyMap {
  static constexpr int PerKey = 4;
  std::array<std::array<int, PerKey>, static_cast<size_t>(Key::Count)> codes{};  // 0: unused

  static KeyMap defaults();
  // Applies the file's lines over this map; false with a one-line message naming the line.
  bool parse(const std::string& text, std::string& error);
  bool holds(Key key, int scancode) const;
};

// The player's file, or "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string userKeyMapPath();
// The defaults with the player's file applied; a broken file is reported once on standard
// error and ignored.
KeyMap loadUserKeyMap();
