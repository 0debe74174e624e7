/*
 * Answers the game's key polls from SDL's keyboard state and the gamepads, through one shared key
 * map. Polls read the live state, while noteKeyboardKeyDown feeds key presses into latches that
 * stay set until forgetTaps, takeTaps or takeLastKeyDown empties them. The rest names keys for the
 * player and keeps the key capture flag.
 */
#include <SDL.h>

#include <utility>

#include "platform/input/Gamepads.h"
#include "platform/input/KeyMap.h"
#include "platform/input/Keys.h"
#include "platform/window/SdlWindowState.h"

namespace {
// By scancode, so the keys are where the game's keys sit on a QWERTY board; a game
// controller counts as well.
class KeyboardKeys : public KeySource {
 public:
  bool isDown(Key key) const override {
    if (!gameWindowFocused() || key >= Key::Count) return false;
    // Reading does not clear this latch: while the window has focus, P reads as held at every poll
    // until forgetTaps is called.
    if (key == Key::P && taps_) return true;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int code : map().codes[static_cast<size_t>(key)])
      if (code > 0 && code < SDL_NUM_SCANCODES && state[code]) return true;
    return gamepads::isDown(key);
  }
  bool anyKeyDown() const override {
    if (!gameWindowFocused()) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // Starts at 1 because scancode 0 is SDL's unknown key.
    for (int code = 1; code < count; ++code)
      if (state[code]) return true;
    for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
      if (gamepads::isDown(static_cast<Key>(i))) return true;
    return gamepads::anyButtonDown();
  }
  void forgetTaps() override { taps_ = false; }
  // A press and release of the pause key between two polls (xdotool, a quick finger) still
  // counts once. The other keys are only read as held, as they always were.
  void noteKeyDown(int scancode) {
    if (map().holds(Key::P, scancode)) taps_ = true;
    lastDown_ = scancode;
    unsigned named = 0;
    // One scancode may stand for several game keys, so the loop gathers a bit for each.
    // OtherKeyTap is bit 31, clear of the Key bits 0 to 17.
    for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
      if (map().holds(static_cast<Key>(i), scancode)) named |= 1u << i;
    screenTaps_ |= named ? named : OtherKeyTap;
  }
  unsigned takeTaps() override { return std::exchange(screenTaps_, 0u); }
  int takeLastDown() { return std::exchange(lastDown_, 0); }
  static KeyMap& map() {
    static KeyMap m = KeyMap::defaults();
    return m;
  }

 private:
  bool taps_ = false;
  int lastDown_ = 0;
  unsigned screenTaps_ = 0;
};

KeyboardKeys& theKeyboard() {
  static KeyboardKeys keys;
  return keys;
}
}  // namespace

KeySource& keyboardKeys() { return theKeyboard(); }

void noteKeyboardKeyDown(int scancode) {
  // Presses that arrive without focus are dropped here, so they set no latch.
  if (gameWindowFocused()) theKeyboard().noteKeyDown(scancode);
}

void setKeyboardMap(const KeyMap& map) { KeyboardKeys::map() = map; }

std::string scancodeLabel(int code) {
  if (code <= 0 || code >= SDL_NUM_SCANCODES) return {};
  const SDL_Keycode symbol = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
  const char* name = symbol != SDLK_UNKNOWN ? SDL_GetKeyName(symbol) : "";
  if (name && *name) return name;
  const char* position = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
  return position ? position : "";
}

std::string keyLabel(Key key) {
  // Unused slots hold 0, for which scancodeLabel returns an empty string, so the loop passes over
  // them. A game key with no labelled keyboard key falls back to its own name.
  for (int code : KeyboardKeys::map().codes[static_cast<size_t>(key)])
    if (std::string label = scancodeLabel(code); !label.empty()) return label;
  return keyName(key);
}

KeyMap activeKeyMap() { return KeyboardKeys::map(); }
void useKeyMap(const KeyMap& map) { KeyboardKeys::map() = map; }
int takeLastKeyDown() { return theKeyboard().takeLastDown(); }

namespace {
bool capturing = false;
}  // namespace

void setKeyCapture(bool on) { capturing = on; }
bool keyCaptureOn() { return capturing; }
