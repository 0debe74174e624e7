#include <SDL.h>

#include "Gamepads.h"
#include "KeyMap.h"
#include "Keys.h"
#include "SdlWindowState.h"

namespace {
// By scancode, so the keys are where the game's keys sit on a QWERTY board; a game
// controller counts as well.
class KeyboardKeys : public KeySource {
 public:
  bool isDown(Key key) const override {
    if (!gameWindowFocused() || key >= Key::Count) return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int code : map().codes[static_cast<size_t>(key)])
      if (code > 0 && code < SDL_NUM_SCANCODES && state[code]) return true;
    return gamepads::isDown(key);
  }
  static KeyMap& map() {
    static KeyMap m = KeyMap::defaults();
    return m;
  }
};
}  // namespace

KeySource& keyboardKeys() {
  static KeyboardKeys keys;
  return keys;
}

void setKeyboardMap(const KeyMap& map) { KeyboardKeys::map() = map; }
