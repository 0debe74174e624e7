/*
 * Turns the key map in force at each call into words for hints; a key whose codes all lack a label
 * counts as having none.
 */
#include "shell/KeyNames.h"

#include "platform/input/KeyMap.h"

bool hasKeyboardKey(Key key) {
  const KeyMap map = activeKeyMap();
  for (int code : map.codes[static_cast<size_t>(key)])
    if (!scancodeLabel(code).empty()) return true;
  return false;
}

std::string keyText(Key key) {
  return hasKeyboardKey(key) ? keyLabel(key) : std::string("none");
}

std::string shortKeyText(Key key) {
  std::string text = keyText(key);
  return text == "Escape" ? "Esc" : text;
}

// When just one of the two has a key, only that one is named.
std::string eitherKey(Key first, Key second) {
  const bool a = hasKeyboardKey(first), b = hasKeyboardKey(second);
  if (a && b) return keyText(first) + " or " + keyText(second);
  if (a || b) return keyText(a ? first : second);
  return "none";
}
