#include "XErrors.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include <SDL.h>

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
}  // namespace

void keepXErrorsNonFatal() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // SDL has loaded libX11 already; take that same library, never load another.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) set(sayAndGoOn);
  dlclose(x11);
}
