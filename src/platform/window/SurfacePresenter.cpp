#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picture/Bitmap.h"
#include "platform/picture/ChangedBlocks.h"
#include "platform/picture/WholePixelScale.h"
#include "platform/window/WindowPresenter.h"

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

  // Only what was written in the picture since it was last drawn here is scaled, written and
  // handed to SDL, as the picture's change log tells: no copy of the picture, no comparison.
  void showChanges(const TBitmap* picture) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!picture || !s || !stillDrawnOn(s, *picture)) {
      show(picture);
      return;
    }
    const int w = picture->width(), h = picture->height();
    changed_.reset(w, h);
    if (!changed_.addSince(*picture->changeLog(), drawn_.mark)) {
      show(picture);
      return;
    }
    drawn_.mark = picture->changeLog()->written();
    if (changed_.empty()) return;
    const PixelTarget target = targetOf(s);
    const Pixel* now = picture->pixels();
    // SDL sends each rectangle on its own; the areas are few and never overlap.
    int areas = 0;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    changed_.forEachArea([&](const TRect& area) {
      const TRect t = drawWholePixelScaledArea(now, w, h, target, area);
      if (!t.empty() && areas < static_cast<int>(rects_.size()))
        rects_[areas++] = SDL_Rect{t.left, t.top, t.width(), t.height()};
    });
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (areas == static_cast<int>(rects_.size())) {
      SDL_UpdateWindowSurface(window_);  // too many pieces to list: send it all
    } else if (areas > 0) {
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), areas);
    }
  }

 private:
  // What the surface shows after a whole draw: which picture, read up to which note of its
  // change log. Another surface, size or format, or another picture, means a whole draw again.
  struct Drawn {
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    Uint32 format = 0;
    std::uint64_t picture = 0;  // its serial
    int pictureW = 0, pictureH = 0;
    std::uint64_t mark = 0;
  };

  void remember(const TBitmap& picture, SDL_Surface* s) {
    // Sized once: the most areas a frame is likely to have; a frame with more is sent whole.
    if (rects_.empty()) rects_.resize(256);
    const ChangeLog* log = picture.changeLog();
    drawn_ = Drawn{s,      s->pixels,       s->w,           s->h,
                   s->pitch, s->format->format, picture.serial(), picture.width(),
                   picture.height(), log ? log->written() : 0};
  }

  bool stillDrawnOn(SDL_Surface* s, const TBitmap& picture) const {
    return picture.changeLog() && drawn_.surface == s && drawn_.pixels == s->pixels && drawn_.w == s->w &&
           drawn_.h == s->h && drawn_.pitch == s->pitch && drawn_.format == s->format->format &&
           drawn_.picture == picture.serial() && drawn_.pictureW == picture.width() &&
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
  ChangedBlocks changed_;        // what changed since the last draw
  std::vector<SDL_Rect> rects_;  // the areas of one frame, for SDL
  Drawn drawn_;
};
}  // namespace

std::unique_ptr<WindowPresenter> makeSurfacePresenter(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}
