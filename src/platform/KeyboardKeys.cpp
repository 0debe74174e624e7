#include <SDL.h>

#include "Keys.h"
#include "SdlWindowState.h"

namespace {
// By scancode, so the keys are where the game's keys sit on a QWERTY board.
class KeyboardKeys : public KeySource {
 public:
  bool isDown(Key key) const override {
    if (!gameWindowFocused()) return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    switch (key) {
      case Key::Escape: return state[SDL_SCANCODE_ESCAPE];
      case Key::F9: return state[SDL_SCANCODE_F9];
      case Key::Z: return state[SDL_SCANCODE_Z];
      case Key::Space: return state[SDL_SCANCODE_SPACE];
      case Key::Left: return state[SDL_SCANCODE_LEFT];
      case Key::Right: return state[SDL_SCANCODE_RIGHT];
      case Key::Up: return state[SDL_SCANCODE_UP];
      case Key::X: return state[SDL_SCANCODE_X];
      case Key::Down: return state[SDL_SCANCODE_DOWN];
      case Key::Shift: return state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT];
      case Key::Count: break;
    }
    return false;
  }
};
}  // namespace

KeySource& keyboardKeys() {
  static KeyboardKeys keys;
  return keys;
}
