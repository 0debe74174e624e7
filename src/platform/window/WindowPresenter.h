#pragma once
#include <memory>

struct SDL_Window;
class TBitmap;

// Puts pictures on the game window, whole-pixel scaled and centred on black at any window size.
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // Draws the picture (black when null) over the whole window and shows it.
  virtual void show(const TBitmap* picture) = 0;
  // The next picture of a running game, on a window that already shows the previous one: a
  // presenter may redraw only what changed. Exposes, resizes and scale or fullscreen changes call
  // show instead.
  virtual void showChanges(const TBitmap* picture) { show(picture); }
  // True when the window's mouse positions already come in picture pixels (a renderer with a
  // logical size maps them itself).
  virtual bool mapsMouse() const { return false; }
};

// Draws straight into the window's own surface: no OpenGL, no texture, no copy of the frame.
// Null when the window has no surface.
std::unique_ptr<WindowPresenter> makeSurfacePresenter(SDL_Window* window);
// Through an SDL renderer, for a player who chose a render driver (SDL_RENDER_DRIVER): a GPU
// scales for nearly nothing. Null when no renderer can be made.
std::unique_ptr<WindowPresenter> makeRendererPresenter(SDL_Window* window, int width, int height);
#ifdef __EMSCRIPTEN__
// Into the page's canvas, only the blocks that changed (src/platform/web).
std::unique_ptr<WindowPresenter> makePagePresenter();
#endif
