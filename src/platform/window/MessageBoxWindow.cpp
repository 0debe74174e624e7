#include <SDL.h>

#include "platform/desktop/XErrors.h"
#include "platform/text/ValidUtf8.h"
#include "platform/window/MessageBoxPicture.h"
#include "platform/window/SdlWindowState.h"
#include "platform/window/WindowIdentity.h"
#include "platform/window/WindowPresenter.h"

namespace {
bool inside(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool closesTheBox(SDL_Scancode key) {
  return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_ESCAPE ||
         key == SDL_SCANCODE_SPACE;
}

// A window of the box's size with the game's class and icon, in front of the game window.
SDL_Window* openBoxWindow(const MessageBoxPicture& box) {
  const TBitmap& pic = box.picture();
  SDL_Window* window = SDL_CreateWindow(validUtf8(box.caption()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        pic.width(), pic.height(),
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
  if (!window) return nullptr;
  applyWindowIcon(window);
  if (SDL_Window* game = gameSdlWindow()) SDL_SetWindowModalFor(window, game);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  return window;
}
}  // namespace

// The box is modal: while it is up the game's timers wait, as with the system's own box. Keys
// pressed in the game window count too, so a box that did not get the focus (no window
// manager) still closes with Return or Escape.
bool runMessageWindow(const MessageBoxPicture& box) {
  useWindowClass();
  keepXErrorsNonFatal();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  SDL_Window* window = openBoxWindow(box);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  std::unique_ptr<WindowPresenter> presenter = makeSurfacePresenter(window);
  if (!presenter) presenter = makeRendererPresenter(window, box.picture().width(), box.picture().height());
  if (presenter) presenter->show(&box.picture());
  const Uint32 id = SDL_GetWindowID(window);
  bool done = false, quit = false;
  while (!done) {
    SDL_Event e;
    // The timeout only bounds the wait: a signal's quit request is noticed within it.
    if (!SDL_WaitEventTimeout(&e, 250)) continue;
    switch (e.type) {
      case SDL_QUIT:  // SIGTERM, SIGINT, or the last window closed
        done = quit = true;
        break;
      case SDL_KEYDOWN:
        done = !e.key.repeat && closesTheBox(e.key.keysym.scancode);
        break;
      case SDL_MOUSEBUTTONUP:
        done = e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT &&
               inside(box.okButton(), e.button.x, e.button.y);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED && presenter) presenter->show(&box.picture());
        break;
      default:
        break;
    }
  }
  presenter.reset();
  SDL_DestroyWindow(window);
  if (quit) {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);  // the game's own loop ends on it too
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return true;
}
