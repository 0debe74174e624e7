#include "platform/desktop/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Application.h"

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
using IOErrorHandler = int (*)(void*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
using IOErrorExitHandler = void (*)(void*, void*);
using SetIOErrorExitHandler = void (*)(void*, IOErrorExitHandler, void*);

bool said = false;
std::atomic<bool> lost{false};
SetIOErrorExitHandler setExitHandler = nullptr;  // Xlib 1.7 on; older ones end the program

// Called by Xlib where it would end the program, after sayConnectionLost has asked the loop to
// end: returning leaves the connection marked dead, so SDL's later calls on it return at once,
// and the loop winds down as at a close. Nothing is posted from here: a post wakes SDL's wait
// through its second X connection, dead too, and Xlib would end the program on that one.
void stopInstead(void*, void*) {}

// The loss may come before the loop has started (the window is shown while the title is still
// being made), so the end is posted: the program's reset of the clock would clear a terminate.
// The post wakes nothing through SDL: displayLost() is true by then.
int sayConnectionLost(void*) {
  if (!lost.exchange(true)) std::fprintf(stderr, "pimbrook: the connection to the X server was lost; ending the game\n");
  Application.endSoon();
  return 0;
}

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
    setExitHandler = x11 ? reinterpret_cast<SetIOErrorExitHandler>(dlsym(x11, "XSetIOErrorExitHandler")) : nullptr;
    auto setIO = x11 ? reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler")) : nullptr;
    if (setIO) setIO(sayConnectionLost);
    return set != nullptr;
  }();
  (void)installed;
}

bool displayLost() { return lost; }

void surviveDisplayLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!setExitHandler || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  setExitHandler(info.info.x11.display, stopInstead, nullptr);
}
