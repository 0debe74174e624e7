/*
 * Gives a short phrase for each scancode that the screens or the window reserve, and an empty
 * string for the rest, so one result serves both as the test and as the words to show.
 */
#include "platform/input/ScreenKeys.h"

#include <SDL.h>

std::string screenUseOf(int scancode, bool forBackdrop) {
  switch (scancode) {
    case SDL_SCANCODE_F1: return "opens the help";
    case SDL_SCANCODE_F2: return "opens the best runs";
    case SDL_SCANCODE_TAB: return "opens the options";
    case SDL_SCANCODE_F9: return forBackdrop ? "" : "shows or hides the backdrop";
    case SDL_SCANCODE_F10: return "steps the window's size";
    case SDL_SCANCODE_F11: return "toggles fullscreen";
    case SDL_SCANCODE_F12: return "saves a picture";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "chooses on the screens";
    case SDL_SCANCODE_BACKSPACE: return "leaves the options";
    default: return "";
  }
}
