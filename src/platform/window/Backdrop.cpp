#include "platform/window/Backdrop.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/desktop/XBackdropPainter.h"
#include "platform/picture/Bitmap.h"
#include "platform/text/TextCache.h"
#include "platform/window/WindowIdentity.h"

namespace {
constexpr int LabelWidth = 140, LabelHeight = 12;
}

Backdrop::Backdrop() {
  SDL_Rect bounds{0, 0, 1024, 768};
  SDL_GetDisplayBounds(0, &bounds);
  window_ = SDL_CreateWindow("BackGroundForm", bounds.x, bounds.y, bounds.w, bounds.h,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  if (!window_) return;
  applyWindowIcon(window_);  // a window switcher may still list it
  // The label, drawn with our own canvas: white on black in the proportional Gothic face.
  // It sizes itself to its text, as a label does, and is never smaller than its 140 x 12.
  TFont font;
  font.name = "ＭＳ Ｐゴシック";
  font.height = 12;
  font.color = clWhite;
  const std::string caption = "F9 BACK GROUND CLOSE";
  const TBitmap* rendered = textCache().find(font, clBlack, caption);
  labelW_ = std::max(LabelWidth, rendered ? rendered->width() : 0);
  labelH_ = std::max(LabelHeight, rendered ? rendered->height() : 0);
  TBitmap text(labelW_, labelH_);
  TCanvas& c = text.canvas();
  c.brushColor = clBlack;
  c.fillRect(TRect{0, 0, labelW_, labelH_});
  c.font = font;
  c.textOut(0, 0, caption);
  // Under X the server paints the black itself; through SDL the window needs a picture of the
  // whole desktop's size.
  painter_ = XBackdropPainter::attach(window_, text.pixels(), labelW_, labelH_);
  if (painter_) return;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return;
  label_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, labelW_, labelH_);
  if (label_) SDL_UpdateTexture(label_, nullptr, text.pixels(), labelW_ * static_cast<int>(sizeof(Pixel)));
}

Backdrop::~Backdrop() {
  painter_.reset();  // before its window
  if (label_) SDL_DestroyTexture(label_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Backdrop::setVisible(bool visible) {
  visible_ = visible;
  if (!window_) return;
  if (visible) {
    SDL_ShowWindow(window_);
    repaint();
  } else {
    SDL_HideWindow(window_);
  }
}

void Backdrop::repaint() {
  if (!visible_) return;
  if (painter_) {
    painter_->paint();
    return;
  }
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (label_) {
    SDL_Rect at{0, 0, labelW_, labelH_};
    SDL_RenderCopy(renderer_, label_, nullptr, &at);
  }
  SDL_RenderPresent(renderer_);
}

unsigned Backdrop::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
