#include "platform/window/WindowIdentity.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/window/Window.h"

namespace {
const unsigned char* iconBytes = nullptr;
std::size_t iconSize = 0;
}  // namespace

void setWindowIconBitmap(const unsigned char* bmp, std::size_t size) {
  iconBytes = bmp;
  iconSize = size;
}

// SDL's X11 driver takes the class from the environment when the video starts, else from the
// executable's name (which a packager may change). A player's own setting still wins.
void useWindowClass() { setenv("SDL_VIDEO_X11_WMCLASS", WindowClass, 0); }

// The icon is a 24-bit bitmap in which magenta stands for transparent.
void applyWindowIcon(SDL_Window* window) {
  if (!window || !iconBytes || iconSize == 0) return;
  SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(iconBytes, static_cast<int>(iconSize)), 1);
  if (!icon) return;
  if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_ARGB8888, 0)) {
    SDL_LockSurface(rgba);
    auto* pixels = static_cast<Uint32*>(rgba->pixels);
    const Uint32 clear = 0xFF00FF;  // magenta, as the generator marks what is not drawn
    for (int y = 0; y < rgba->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(pixels) + y * rgba->pitch);
      for (int x = 0; x < rgba->w; ++x)
        if ((row[x] & 0xFFFFFF) == clear) row[x] = 0;
    }
    SDL_UnlockSurface(rgba);
    SDL_SetWindowIcon(window, rgba);
    SDL_FreeSurface(rgba);
  }
  SDL_FreeSurface(icon);
}
