#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Error.h"
#include "platform/picture/Bitmap.h"
#include "platform/window/Window.h"
#include "support/SdlWindows.h"

// The X error handler of the Linux desktop's own pieces, through a real window on the tests' X
// server.
namespace {
// An X error for one request (here: mapping a window that does not exist, as SDL may address a
// window already gone at teardown) is said and play goes on; Xlib's own handler would exit(1).
TEST(SdlWindow, AnXErrorForOneRequestDoesNotEndTheProgram) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  std::unique_ptr<GameWindow> w;
  try {
    w.reset(openSdlWindow("x error probe", 512, 432, WindowOptions{1, false, false}));
  } catch (const PlatformError& e) {
    GTEST_SKIP() << e.what();
  }
  SDL_Window* sdl = windowTitled("x error probe");
  ASSERT_NE(sdl, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not X11";
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(x11, nullptr);
  auto mapWindow = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11, "XMapWindow"));
  auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
  ASSERT_TRUE(mapWindow && sync);
  mapWindow(info.info.x11.display, 0x1);  // no window has this id
  sync(info.info.x11.display, 0);
  dlclose(x11);
  w->present(TBitmap(512, 432));
  SUCCEED() << "still running after the X error";
}

// SDL wakes its waiting loop through a second X connection; a wake-up sent to a window as it
// closes comes back as an error only when SDL closes that connection, after its video has
// ended. The error must find our handler then too, not Xlib's, which ends the program.
TEST(SdlWindow, AnXErrorArrivingAsTheVideoEndsDoesNotEndTheProgram) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  std::unique_ptr<GameWindow> w;
  try {
    w.reset(openSdlWindow("late x error probe", 512, 432, WindowOptions{1, false, false}));
  } catch (const PlatformError& e) {
    GTEST_SKIP() << e.what();
  }
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) GTEST_SKIP() << "not X11";
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(x11, nullptr);
  auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto mapWindow = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11, "XMapWindow"));
  auto flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
  auto closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
  ASSERT_TRUE(openDisplay && mapWindow && flush && closeDisplay);
  void* second = openDisplay(nullptr);
  ASSERT_NE(second, nullptr);
  mapWindow(second, 0x1);  // no window has this id: the error waits on the connection
  flush(second);
  w.reset();  // SDL's video ends here
  closeDisplay(second);  // reads the error
  dlclose(x11);
  SUCCEED() << "still running after the late X error";
}
}  // namespace
