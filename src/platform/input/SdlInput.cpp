/*
 * Turns an SDL event into the program's own WindowInput and returns whether the event is of a
 * handled kind. translateInput clears the record, fills in what the event type offers and passes
 * back the id of the window it belongs to. The helpers map key codes and fill the position and
 * modifier fields that several cases share.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <cstdio>

namespace {
// Named keys by what they say (SDL key codes), as shortcuts are: Ctrl+Z is the key marked Z.
InputKey keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return InputKey::Left;
    case SDLK_RIGHT: return InputKey::Right;
    case SDLK_UP: return InputKey::Up;
    case SDLK_DOWN: return InputKey::Down;
    case SDLK_TAB: return InputKey::Tab;
    case SDLK_ESCAPE: return InputKey::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return InputKey::Return;
    case SDLK_SPACE: return InputKey::Space;
    case SDLK_DELETE:
    case SDLK_BACKSPACE: return InputKey::Delete;
    case SDLK_PAGEUP: return InputKey::PageUp;
    case SDLK_PAGEDOWN: return InputKey::PageDown;
    case SDLK_F1: return InputKey::F1;
    case SDLK_F2: return InputKey::F2;
    case SDLK_F5: return InputKey::F5;
    case SDLK_F6: return InputKey::F6;
    case SDLK_F7: return InputKey::F7;
    case SDLK_a: return InputKey::A;
    case SDLK_c: return InputKey::C;
    case SDLK_d: return InputKey::D;
    case SDLK_f: return InputKey::F;
    case SDLK_i: return InputKey::I;
    case SDLK_n: return InputKey::N;
    case SDLK_p: return InputKey::P;
    case SDLK_q: return InputKey::Q;
    case SDLK_r: return InputKey::R;
    case SDLK_s: return InputKey::S;
    case SDLK_v: return InputKey::V;
    case SDLK_x: return InputKey::X;
    case SDLK_y: return InputKey::Y;
    case SDLK_z: return InputKey::Z;
    // An unlisted key is still reported as a key press, only without its identity.
    default: return InputKey::Other;
  }
}

void mouse(WindowInput& input, WindowInput::Type type, int x, int y) {
  input.type = type;
  input.x = x;
  input.y = y;
}

void modifiers(WindowInput& input, unsigned mod) {
  // KMOD_CTRL and KMOD_SHIFT each combine the left and right key's bits, so either side counts.
  input.ctrl = (mod & KMOD_CTRL) != 0;
  input.shift = (mod & KMOD_SHIFT) != 0;
}
}  // namespace

bool translateInput(const SDL_Event& e, WindowInput& input, std::uint32_t& windowId) {
  // Fields the event type does not set, such as repeat on a mouse event, would otherwise keep
  // values from an earlier event.
  input = WindowInput{};
  switch (e.type) {
    case SDL_KEYDOWN:
      input.type = WindowInput::Type::KeyDown;
      input.key = keyOf(e.key.keysym.sym);
      input.repeat = e.key.repeat != 0;
      modifiers(input, e.key.keysym.mod);
      windowId = e.key.windowID;
      return true;
    case SDL_MOUSEBUTTONDOWN:
      mouse(input, WindowInput::Type::MouseDown, e.button.x, e.button.y);
      input.button = e.button.button;
      // SDL's button events carry no modifiers, so the current state is asked for; a key event
      // brings its own in keysym.mod.
      modifiers(input, SDL_GetModState());
      windowId = e.button.windowID;
      return true;
    case SDL_TEXTINPUT:
      input.type = WindowInput::Type::Text;
      // Going through "%s" keeps a typed percent sign from being read as a format, and text longer
      // than the buffer is cut with its ending zero kept.
      std::snprintf(input.text, sizeof input.text, "%s", e.text.text);
      windowId = e.text.windowID;
      return true;
    case SDL_MOUSEBUTTONUP:
      mouse(input, WindowInput::Type::MouseUp, e.button.x, e.button.y);
      input.button = e.button.button;
      modifiers(input, SDL_GetModState());
      windowId = e.button.windowID;
      return true;
    case SDL_MOUSEMOTION:
      mouse(input, WindowInput::Type::MouseMove, e.motion.x, e.motion.y);
      // The masks are 1, 2 and 4, so left and right held together give 5; further buttons are
      // dropped by the 7.
      input.held = static_cast<int>(e.motion.state & 7);  // SDL's left, middle, right masks
      modifiers(input, SDL_GetModState());
      windowId = e.motion.windowID;
      return true;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);  // a wheel event says no position of its own
      mouse(input, WindowInput::Type::Wheel, x, y);
      // A flipped wheel reports its values with the opposite sign, so a flipped y of -1 becomes 1
      // and both settings give the same direction.
      input.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      windowId = e.wheel.windowID;
      return true;
    }
    default:
      // windowId is not written here, so it means something only after a true return.
      return false;
  }
}
