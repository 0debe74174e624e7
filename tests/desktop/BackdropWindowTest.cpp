// The backdrop of a real window under the tests' X server (Xvfb, no window manager), read back
// from the server: black, with its label at the corner. Run alone, so that no other test's
// window covers it while it is read.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Error.h"
#include "platform/window/Window.h"
#include "support/SdlWindows.h"

namespace {
// Sum of the sizes of the X shared-memory pictures mapped into this process, in bytes.
std::size_t sharedPictureBytes() {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool shared = false;
  std::size_t total = 0;
  while (std::getline(maps, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find(' ') != std::string::npos &&
        line.find('-') < line.find(' ')) {
      shared = line.find("/SYSV") != std::string::npos;
    } else if (shared && line.rfind("Size:", 0) == 0) {
      total += std::stoul(line.substr(5)) * 1024;
    }
  }
  return total;
}

// Under X the server paints the backdrop black; only the label is ours to draw, so the process
// holds no picture of the desktop's size for it.
TEST(SdlWindow, TheBackdropIsBlackWithItsLabelAndHoldsNoDesktopSizedPicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  std::unique_ptr<GameWindow> w;
  try {
    w.reset(openSdlWindow("backdrop probe", 512, 432, WindowOptions{1, false, false}));
  } catch (const PlatformError& e) {
    GTEST_SKIP() << e.what();
  }
  SDL_Window* backdrop = windowTitled("BackGroundForm");
  ASSERT_NE(backdrop, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(backdrop, &info) || info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not X11";
  SDL_Rect desktop{};
  SDL_GetDisplayBounds(0, &desktop);
  EXPECT_LT(sharedPictureBytes(), static_cast<std::size_t>(desktop.w) * desktop.h * 4);

  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(x11, nullptr);
  using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
  auto getImage = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"));
  auto sync = reinterpret_cast<int (*)(Display*, int)>(dlsym(x11, "XSync"));
  ASSERT_TRUE(getImage && sync);
  Display* display = info.info.x11.display;
  sync(display, 0);
  // The label's corner and a stretch of the desktop beside the game window, far from both.
  XImage* corner = getImage(display, info.info.x11.window, 0, 0, 160, 14, ~0UL, ZPixmap);
  XImage* side = getImage(display, info.info.x11.window, 10, desktop.h / 2, 40, 40, ~0UL, ZPixmap);
  ASSERT_TRUE(corner && side);
  int lit = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 160; ++x) lit += (XGetPixel(corner, x, y) & 0xFFFFFF) > 0x808080;
  int notBlack = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) notBlack += (XGetPixel(side, x, y) & 0xFFFFFF) != 0;
  XDestroyImage(corner);
  XDestroyImage(side);
  dlclose(x11);
  EXPECT_GT(lit, 100) << "the label's letters";
  EXPECT_EQ(notBlack, 0);
}
}  // namespace
