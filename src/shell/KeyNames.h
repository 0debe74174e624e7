#pragma once
#include <string>

#include "platform/input/Keys.h"

// The keys as the screens name them, from the keys set now, so that no hint goes false when
// the player rebinds one: the keyboard's label of the key's first keyboard key, or "none" when
// the options took every key from it.
std::string keyText(Key key);
// The same with Escape as "Esc", as the title's line always said.
std::string shortKeyText(Key key);
bool hasKeyboardKey(Key key);
// "Z or Space", "Space" (the other has none), or "none".
std::string eitherKey(Key first, Key second);
