#include "platform/desktop/XErrors.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The first fields of Xlib's XErrorEvent, as its header lays them out; we read nothing else.
struct XErrorStart {
  int type;
  void* display;
  unsigned long resourceId;
  unsigned long serial;
  unsigned char errorCode;
  unsigned char requestCode;
  unsigned char minorCode;
};
using ErrorHandler = int (*)(void*, XErrorStart*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

bool said = false;

int sayAndGoOn(void*, XErrorStart* error) {
  if (!said) {
    std::fprintf(stderr, "pimbrook: the X server refused a request (error %u, request %u); going on\n",
                 error->errorCode, error->requestCode);
    said = true;
  }
  return 0;
}

bool x11MayBeUsed() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  return !chosen || !*chosen || std::strstr(chosen, "x11");
}
}  // namespace

void keepXErrorsNonFatal() {
  if (!x11MayBeUsed()) return;
  // Once is enough: each time SDL's video ends it puts back the handler it found, ours. The
  // library is the one SDL loads for its X11 driver, kept loaded for the program's life so
  // the handler outlives SDL's unloading of it.
  static const bool installed = [] {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    auto set = x11 ? reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler")) : nullptr;
    if (set) set(sayAndGoOn);
    return set != nullptr;
  }();
  (void)installed;
}
