/*
 * Checks the game window without a display and through SDL, the scale chosen for a screen, and the
 * message box's record of its last message. Timers and key events reach the window through
 * Application, which is shared by the whole program, so the clock a test needs is set before its
 * window opens. The headless tests run on the virtual clock, while those that open an SDL window
 * use the real one and skip when there is no display. Key presses go through SDL's own queue and
 * are pumped at once, so a check can follow directly.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/input/Keys.h"
#include "platform/picture/Bitmap.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowScale.h"
#include "support/SdlWindows.h"

namespace {
TEST(HeadlessWindow, KeepsTheLastFrameAndTheBackdropFlag) {
  Application.setClock(TApplication::Clock::Virtual);
  std::unique_ptr<GameWindow> w(openHeadlessWindow(4, 3));
  EXPECT_EQ(w->lastFrame(), nullptr);
  EXPECT_TRUE(w->backdropVisible()) << "the backdrop shows from the start";
  TBitmap frame(4, 3);
  // The marked pixel is the far corner of a 4 by 3 picture.
  frame.setPixel(3, 2, 0xABCDEF);
  w->present(frame);
  ASSERT_NE(w->lastFrame(), nullptr);
  EXPECT_EQ(w->lastFrame()->pixelAt(3, 2), 0xABCDEFu) << "the picture presented";
  // Addresses are compared, not contents: the window keeps a pointer, so a presented picture must
  // outlive its use as the last frame.
  EXPECT_EQ(w->lastFrame(), &frame) << "the caller's picture, as the real window keeps it";
  TBitmap next(4, 3);
  w->present(next);
  EXPECT_EQ(w->lastFrame(), &next) << "the last one presented";
  w->setBackdropVisible(false);
  EXPECT_FALSE(w->backdropVisible());
  EXPECT_TRUE(w->hasFocus());
}

TEST(HeadlessWindow, ClosingEndsTheRun) {
  Application.setClock(TApplication::Clock::Virtual);
  std::unique_ptr<GameWindow> w(openHeadlessWindow(4, 3));
  TTimer t;
  int ticks = 0;
  t.setInterval(100);
  t.onTimer = [&] {
    if (++ticks == 2) w->close();
  };
  t.setEnabled(true);
  // At 100 a tick, a run of 10000 has room for about a hundred ticks, so stopping at exactly two
  // shows that the close ended it and not the limit.
  Application.run(10000);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(w->isOpen());
  Application.resetClock();
}

struct ScaleCase {
  int usableW, usableH, expected;
};

class WindowScaleFit : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScaleFit, LargestWholeScaleThatFitsWithRoom) {
  EXPECT_EQ(fittingScale(512, 432, GetParam().usableW, GetParam().usableH), GetParam().expected);
}

// Fitting exactly is not enough: 1280x984 could hold 1024x864, yet the answer is 1 because too
// little is left over. Likewise scale 3 needs 1296 rows, which 1400 does not hold with enough room
// but 1600 does. A screen smaller than the picture still gives 1, never 0.
INSTANTIATE_TEST_SUITE_P(Cases, WindowScaleFit,
                         ::testing::Values(ScaleCase{1920, 1040, 2}, ScaleCase{3840, 2120, 4}, ScaleCase{1280, 984, 1},
                                           ScaleCase{800, 600, 1}, ScaleCase{100, 100, 1}, ScaleCase{2560, 1400, 2}, ScaleCase{2560, 1600, 3}));

TEST(MessageBoxHeadless, KeepsTheLastMessage) {
  setMessageBoxHeadless(true);
  // The last message outlives a test, so it is cleared first; one left from earlier would fail the
  // next check.
  clearLastMessage();
  EXPECT_FALSE(lastMessage().shown);
  showMessageBox("ステージファイルが読めません", "Pimbrook  エラー");
  EXPECT_TRUE(lastMessage().shown);
  EXPECT_EQ(lastMessage().caption, "Pimbrook  エラー");
  EXPECT_EQ(lastMessage().text, "ステージファイルが読めません");
  clearLastMessage();
  EXPECT_FALSE(lastMessage().shown);
}

// Needs an X server (e.g. Xvfb :99 with DISPLAY=:99); skipped without one.
TEST(SdlWindow, OpensPresentsAndClosesUnderX) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  Application.setClock(TApplication::Clock::Real);
  std::unique_ptr<GameWindow> w;
  try {
    w.reset(openSdlWindow("Pimbrook!!　Ver.+", 512, 432, WindowOptions{1, false, false}));
  } catch (const PlatformError& e) {
    GTEST_SKIP() << e.what();
  }
  EXPECT_TRUE(w->isOpen());
  EXPECT_TRUE(w->backdropVisible());
  // The open window makes the real keyboard the current key source. Destroying it must undo that,
  // which is checked after the reset below.
  EXPECT_EQ(&currentKeys(), &keyboardKeys());
  TBitmap frame(512, 432);
  frame.canvas().brushColor = clYellow;
  frame.canvas().fillRect(TRect{0, 0, 512, 432});
  w->present(frame);
  ASSERT_NE(w->lastFrame(), nullptr);
  w->setBackdropVisible(false);
  EXPECT_FALSE(w->backdropVisible());
  w->setBackdropVisible(true);
  EXPECT_TRUE(w->backdropVisible());
  // The loop runs a timer through the window's event wait, then a close ends it.
  TTimer t;
  int ticks = 0;
  t.setInterval(20);
  t.onTimer = [&] {
    if (++ticks == 3) w->close();
  };
  t.setEnabled(true);
  Application.run(5000);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(w->isOpen());
  w.reset();
  EXPECT_NE(&currentKeys(), &keyboardKeys());
  Application.setClock(TApplication::Clock::Virtual);
}
}  // namespace

namespace {
// The event carries the window's ID, as a real key press would. Pumping with no wait means the
// press has been handled when this returns; no key release is sent.
void pressKey(SDL_Window* w, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(w);
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  Application.pumpEvents(0);
}

// The window's own keys: F10 steps the scale, F11 and Alt+Enter fullscreen, F12 a screenshot.
TEST(SdlWindow, WindowKeysStepScaleToggleFullscreenAndAskForScreenshots) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Application.setClock(TApplication::Clock::Real);
  std::unique_ptr<GameWindow> w;
  try {
    w.reset(openSdlWindow("scale probe", 512, 432, WindowOptions{1, false, false}));
  } catch (const PlatformError& e) {
    GTEST_SKIP() << e.what();
  }
  // openSdlWindow hands back only a GameWindow, so the SDL handle is looked up by title. The title
  // must therefore belong to one window only.
  SDL_Window* sdl = windowTitled("scale probe");
  ASSERT_NE(sdl, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  EXPECT_EQ(width, 512);
  pressKey(sdl, SDL_SCANCODE_F10);
  SDL_GetWindowSize(sdl, &width, &height);
  int usableW = 0, usableH = 0;
  {
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    usableW = usable.w;
    usableH = usable.h;
  }
  // F10 can only step up where the display has room: from 1 to 2, 1024 wide, if the fitting scale
  // is above 1. Otherwise the window stays at 512.
  EXPECT_EQ(width, fittingScale(512, 432, usableW, usableH) > 1 ? 1024 : 512);
  EXPECT_FALSE(w->takeScreenshotRequest());
  pressKey(sdl, SDL_SCANCODE_F12);
  EXPECT_TRUE(w->takeScreenshotRequest());
  EXPECT_FALSE(w->takeScreenshotRequest()) << "the request is handed over once";
  pressKey(sdl, SDL_SCANCODE_F11);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // F11 switched fullscreen on and Alt+Enter switches it off, so both keys act on one state.
  pressKey(sdl, SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  pressKey(sdl, SDL_SCANCODE_RETURN);  // Enter alone does nothing
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  w.reset();
  Application.setClock(TApplication::Clock::Virtual);
}
}  // namespace

namespace {
TEST(SdlWindowNoDisplay, IsAPlatformError) {
  const char* display = std::getenv("DISPLAY");
  // The value is copied before unsetenv, which may invalidate the pointer getenv returned.
  // Afterwards that pointer serves only to tell an unset variable from an empty one.
  std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string savedWayland = wayland ? wayland : "";
  unsetenv("WAYLAND_DISPLAY");
  // Naming the driver keeps SDL from falling back to another one that could open without an X
  // server.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // The delete frees the window should opening succeed, so a failed expectation does not leak it.
  EXPECT_THROW(delete openSdlWindow("no display", 512, 432, WindowOptions{}), PlatformError);
  unsetenv("SDL_VIDEODRIVER");
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}
}  // namespace
