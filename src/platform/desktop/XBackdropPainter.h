#pragma once
#include <memory>

#include "platform/picture/Color.h"

struct SDL_Window;

// Paints the backdrop through the X server itself: the window's background is black, which the
// server fills in on every expose, and the label is one small image put at the corner. A
// window drawn through SDL keeps a picture of its whole size in our memory (8 MB for a
// 1920 x 1080 desktop, 33 MB for 3840 x 2160); this keeps only the label's.
class XBackdropPainter {
 public:
  // Null when the window is not an X11 window or its visual does not hold red, green and blue
  // in our pixels' order: the caller draws through SDL then.
  static std::unique_ptr<XBackdropPainter> attach(SDL_Window* window, const Pixel* label, int width, int height);
  ~XBackdropPainter();
  XBackdropPainter(const XBackdropPainter&) = delete;
  XBackdropPainter& operator=(const XBackdropPainter&) = delete;

  // Black everywhere, the label at the top-left corner.
  void paint();

 private:
  struct Xlib;
  XBackdropPainter() = default;

  std::unique_ptr<Xlib> x_;
};
