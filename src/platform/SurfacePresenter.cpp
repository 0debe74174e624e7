#include <SDL.h>

#include <cstring>
#include <vector>

#include "Bitmap.h"
#include "WholePixelScale.h"
#include "WindowPresenter.h"

namespace {
bool isXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

PixelTarget targetOf(SDL_Surface* s) {
  return PixelTarget{static_cast<std::uint32_t*>(s->pixels), s->pitch, s->w, s->h};
}

class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void show(const TBitmap* picture) override {
    // Asked for every time: a resize or a fullscreen switch replaces the surface.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    drawn_.surface = nullptr;
    if (!s) return;
    if (!picture) {
      SDL_FillRect(s, nullptr, 0);
    } else if (isXrgb(s->format)) {
      if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
      drawWholePixelScaled(picture->pixels(), picture->width(), picture->height(), targetOf(s));
      if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
      remember(*picture, s);
    } else {
      blitConverted(*picture, s);
    }
    SDL_UpdateWindowSurface(window_);
  }

  // Only the runs of rows that differ from the picture last drawn are scaled, written and handed
  // to SDL. The comparison is against our own copy, not the surface: reading the surface back
  // costs as much as writing it, while the copy is small enough to stay in the cache.
  void showChanges(const TBitmap* picture) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!picture || !s || !stillDrawnOn(s, *picture)) {
      show(picture);
      return;
    }
    const int w = picture->width(), h = picture->height();
    const std::size_t rowBytes = sizeof(Pixel) * w;
    const Pixel* now = picture->pixels();
    Pixel* before = last_.data();
    int runs = 0;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int row = 0; row < h;) {
      if (std::memcmp(now + row * w, before + row * w, rowBytes) == 0) {
        ++row;
        continue;
      }
      int end = row + 1;
      while (end < h && std::memcmp(now + end * w, before + end * w, rowBytes) != 0) ++end;
      const TargetRows rows = drawWholePixelScaledRows(now, w, h, targetOf(s), row, end);
      std::memcpy(before + row * w, now + row * w, rowBytes * (end - row));
      if (rows.last > rows.first) rects_[runs++] = SDL_Rect{0, rows.first, s->w, rows.last - rows.first};
      row = end;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (runs > 0) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), runs);
  }

 private:
  // What the surface holds after a whole draw; a different surface, size or format, or a
  // different picture size, means a whole draw again.
  struct Drawn {
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    Uint32 format = 0;
    int pictureW = 0, pictureH = 0;
  };

  void remember(const TBitmap& picture, SDL_Surface* s) {
    const std::size_t count = static_cast<std::size_t>(picture.width()) * picture.height();
    // Sized on the first draw and whenever the picture size changes, never per frame.
    if (last_.size() != count) last_.resize(count);
    if (rects_.size() != static_cast<std::size_t>(picture.height())) rects_.resize(picture.height());
    std::memcpy(last_.data(), picture.pixels(), sizeof(Pixel) * count);
    drawn_ = Drawn{s, s->pixels, s->w, s->h, s->pitch, s->format->format, picture.width(), picture.height()};
  }

  bool stillDrawnOn(SDL_Surface* s, const TBitmap& picture) const {
    return drawn_.surface == s && drawn_.pixels == s->pixels && drawn_.w == s->w && drawn_.h == s->h &&
           drawn_.pitch == s->pitch && drawn_.format == s->format->format && drawn_.pictureW == picture.width() &&
           drawn_.pictureH == picture.height();
  }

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
  std::vector<Pixel> last_;     // the picture as last drawn into the surface
  std::vector<SDL_Rect> rects_;  // one per run of changed rows, at most one per picture row
  Drawn drawn_;
};
}  // namespace

std::unique_ptr<WindowPresenter> makeSurfacePresenter(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}
