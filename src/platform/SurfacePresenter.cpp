#include <SDL.h>

#include "Bitmap.h"
#include "WholePixelScale.h"
#include "WindowPresenter.h"

namespace {
bool isXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void show(const TBitmap* picture) override {
    // Asked for every time: a resize or a fullscreen switch replaces the surface.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    if (!picture) {
      SDL_FillRect(s, nullptr, 0);
    } else if (isXrgb(s->format)) {
      if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
      drawWholePixelScaled(picture->pixels(), picture->width(), picture->height(),
                           PixelTarget{static_cast<std::uint32_t*>(s->pixels), s->pitch, s->w, s->h});
      if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    } else {
      blitConverted(*picture, s);
    }
    SDL_UpdateWindowSurface(window_);
  }

 private:
  // A surface in another pixel format: SDL converts while it scales.
  static void blitConverted(const TBitmap& picture, SDL_Surface* s) {
    SDL_FillRect(s, nullptr, 0);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(picture.pixels()), picture.width(),
                                                           picture.height(), 32, picture.width() * 4,
                                                           SDL_PIXELFORMAT_RGB888);
    if (!from) return;
    const ScaledPlacement at = placeScaled(picture.width(), picture.height(), s->w, s->h);
    SDL_Rect to{at.x, at.y, picture.width() * at.scale, picture.height() * at.scale};
    SDL_BlitScaled(from, nullptr, s, &to);
    SDL_FreeSurface(from);
  }

  SDL_Window* window_;
};
}  // namespace

std::unique_ptr<WindowPresenter> makeSurfacePresenter(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}
