/*
 * Checks that an SDL window can be drawn on with direct X requests, prepares once what those
 * requests need, then repaints on demand. The setup fills one Xlib object step by step; when a
 * step fails, that object's destructor releases what exists so far and the caller gets null. Only
 * a complete object reaches a painter, so painting tests nothing but the image, which is absent
 * when there is no label.
 */
#include "platform/desktop/XBackdropPainter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <vector>

// The Xlib calls, taken from the library SDL's X11 driver has loaded (never another one).
struct XBackdropPainter::Xlib {
  void* library = nullptr;
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XSetWindowBackground) setWindowBackground = nullptr;
  decltype(&XClearWindow) clearWindow = nullptr;
  decltype(&XCreateGC) createGC = nullptr;
  decltype(&XFreeGC) freeGC = nullptr;
  decltype(&XCreateImage) createImage = nullptr;
  decltype(&XPutImage) putImage = nullptr;
  decltype(&XFlush) flush = nullptr;

  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  std::vector<Pixel> pixels;  // the label's, which the image points at

  // Stops at the first name not found, leaving the later pointers null; the destructor copes,
  // since the image and the GC are made only after a full load.
  bool load() {
    library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    return take(getWindowAttributes, "XGetWindowAttributes") && take(setWindowBackground, "XSetWindowBackground") &&
           take(clearWindow, "XClearWindow") && take(createGC, "XCreateGC") && take(freeGC, "XFreeGC") &&
           take(createImage, "XCreateImage") && take(putImage, "XPutImage") && take(flush, "XFlush");
  }
  template <class F>
  bool take(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
  }

  // The image and GC go before the library whose code frees them, and the display connection must
  // still be open for freeGC.
  ~Xlib() {
    if (image) {
      image->data = nullptr;  // the vector's, not Xlib's to free
      XDestroyImage(image);
    }
    if (gc) freeGC(display, gc);
    if (library) dlclose(library);
  }
};

std::unique_ptr<XBackdropPainter> XBackdropPainter::attach(SDL_Window* window, const Pixel* label, int width,
                                                           int height) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it is set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Xlib>();
  if (!x->load()) return nullptr;
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  XWindowAttributes attributes;
  if (!x->getWindowAttributes(x->display, x->window, &attributes)) return nullptr;
  // DirectColor too: SDL gives such a window a colormap that maps each channel to itself.
  const Visual* v = attributes.visual;
  if (!v || (v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
    return nullptr;
  if (label && width > 0 && height > 0) {
    // A copy, so the caller's label may go afterwards; the vector must not be resized while the
    // image points into it.
    x->pixels.assign(label, label + static_cast<std::size_t>(width) * height);
    x->image = x->createImage(x->display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                              reinterpret_cast<char*>(x->pixels.data()), static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 32, width * static_cast<int>(sizeof(Pixel)));
    // Our pixels are 32-bit words in the machine's order; an image laid out otherwise is not drawn.
    const bool sameLayout = x->image && x->image->bits_per_pixel == 32 &&
                            x->image->byte_order == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst);
    if (!sameLayout) return nullptr;
  }
  x->gc = x->createGC(x->display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
  // This changes no pixels yet: the black appears at the next clear or expose.
  x->setWindowBackground(x->display, x->window, 0);  // black
  std::unique_ptr<XBackdropPainter> painter(new XBackdropPainter);
  painter->x_ = std::move(x);
  return painter;
}

XBackdropPainter::~XBackdropPainter() = default;

void XBackdropPainter::paint() {
  Xlib& x = *x_;
  // The clear comes first, as it would wipe the label.
  x.clearWindow(x.display, x.window);
  if (x.image)
    x.putImage(x.display, x.window, x.gc, x.image, 0, 0, 0, 0, static_cast<unsigned>(x.image->width),
               static_cast<unsigned>(x.image->height));
  // Xlib queues requests; without the flush they could sit unsent while the program waits.
  x.flush(x.display);
}
