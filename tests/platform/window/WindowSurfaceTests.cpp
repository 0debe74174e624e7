#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/picture/Bitmap.h"
#include "platform/window/Window.h"

// The game window draws straight into its own surface: these read that surface back.
namespace {
SDL_Window* windowTitled(const char* title) {
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == title) return w;
  return nullptr;
}

Uint32 surfacePixel(SDL_Window* w, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
}

void send(SDL_Event e) {
  SDL_PushEvent(&e);
  Application.pumpEvents(0);
}

void sendWindowEvent(SDL_Window* w, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w);
  e.window.event = event;
  send(e);
}

void pressKey(SDL_Window* w, SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(w);
  e.key.keysym.scancode = code;
  send(e);
}

bool openGlLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libGLX") != std::string::npos || line.find("swrast_dri") != std::string::npos ||
        line.find("libLLVM") != std::string::npos)
      return true;
  return false;
}

class WindowSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    if (const char* d = std::getenv("SDL_RENDER_DRIVER"); d && *d) GTEST_SKIP() << "a render driver was chosen";
    Application.setClock(TApplication::Clock::Real);
    try {
      window.reset(openSdlWindow("surface probe", 512, 432, WindowOptions{1, false, false}));
    } catch (const PlatformError& e) {
      GTEST_SKIP() << e.what();
    }
    sdl = windowTitled("surface probe");
    ASSERT_NE(sdl, nullptr);
    // Four quarters in four colours, and one odd pixel, so a shifted or mirrored picture shows.
    TCanvas& c = frame.canvas();
    const TColor colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, clYellow};
    for (int q = 0; q < 4; ++q) {
      c.brushColor = colours[q];
      c.fillRect(TRect{(q % 2) * 256, (q / 2) * 216, (q % 2) * 256 + 256, (q / 2) * 216 + 216});
    }
    frame.setPixel(1, 0, 0x123456);
  }
  void TearDown() override {
    window.reset();
    Application.setClock(TApplication::Clock::Virtual);
  }
  // The surface shows the frame at this scale, centred in the surface.
  void expectShownAt(int scale) {
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    ASSERT_NE(s, nullptr);
    const int ox = (s->w - 512 * scale) / 2, oy = (s->h - 432 * scale) / 2;
    for (int y : {0, 100, 215, 216, 431})
      for (int x : {0, 1, 255, 256, 511})
        for (int k : {0, scale - 1})
          ASSERT_EQ(surfacePixel(sdl, ox + x * scale + k, oy + y * scale + k), frame.pixelAt(x, y))
              << "picture pixel " << x << "," << y << " at scale " << scale;
    if (ox > 0) {
      EXPECT_EQ(surfacePixel(sdl, ox - 1, oy), 0u) << "the bar beside the picture is black";
    }
    if (oy > 0) {
      EXPECT_EQ(surfacePixel(sdl, ox, oy - 1), 0u) << "the bar above the picture is black";
    }
  }

  // Every pixel of the surface: the picture at this scale, centred, black around it.
  void expectSurfaceIs(const TBitmap& picture, int scale) {
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    ASSERT_NE(s, nullptr);
    const int ox = (s->w - 512 * scale) / 2, oy = (s->h - 432 * scale) / 2;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const int px = (x - ox) / scale, py = (y - oy) / scale;
        const bool inside = x >= ox && y >= oy && px < 512 && py < 432;
        ASSERT_EQ(surfacePixel(sdl, x, y), inside ? picture.pixelAt(px, py) : 0u) << "at " << x << "," << y;
      }
  }
  // The fixture's frame with a few rows changed: the first and last, a band, one pixel.
  void makeSecondFrame() {
    std::memcpy(second.pixels(), frame.pixels(), sizeof(Pixel) * 512 * 432);
    for (int x = 0; x < 512; ++x) {
      second.setPixel(x, 0, 0x00AA00 + x);
      second.setPixel(x, 431, 0xAA0000 + x);
    }
    for (int y = 100; y < 103; ++y)
      for (int x = 40; x < 60; ++x) second.setPixel(x, y, 0x0000AA);
    second.setPixel(511, 215, 0x654321);
  }
  void scribbleOn(int y) {
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    SDL_Rect row{0, y, s->w, 1};
    SDL_FillRect(s, &row, 0x777777);
  }

  std::unique_ptr<GameWindow> window;
  SDL_Window* sdl = nullptr;
  TBitmap frame{512, 432};
  TBitmap second{512, 432};
};

// A frame after another draws only the rows that differ; the surface must still show the new
// frame everywhere, at any scale.
TEST_F(WindowSurface, ANewFrameLeavesTheSurfaceEqualToItEverywhere) {
  makeSecondFrame();
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    SDL_SetWindowSize(sdl, 512 * scale, 432 * scale);
    sendWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED);
    window->present(frame);
    expectSurfaceIs(frame, scale);
    window->present(second);
    expectSurfaceIs(second, scale);
    // And back: the rows changed the other way round are redrawn too.
    window->present(frame);
    expectSurfaceIs(frame, scale);
  }
}

TEST_F(WindowSurface, UnchangedRowsAreNotRedrawnButAnExposeRedrawsEverything) {
  frame.keepChangeLog();
  window->present(frame);
  // Nobody but us draws on the surface, so what was not drawn in the picture is left alone...
  scribbleOn(300);
  window->present(frame);
  EXPECT_EQ(surfacePixel(sdl, 5, 300), 0x777777u) << "an unchanged frame redraws nothing";
  // ...a drawing on the picture redraws that, and only that...
  frame.canvas().brushColor = 0x00AA00;
  frame.canvas().fillRect(TRect{40, 299, 60, 301});
  frame.setPixel(511, 431, 0x654321);
  window->present(frame);
  EXPECT_EQ(surfacePixel(sdl, 45, 300), 0x00AA00u);
  EXPECT_EQ(surfacePixel(sdl, 511, 431), 0x654321u);
  EXPECT_EQ(surfacePixel(sdl, 5, 300), 0x777777u) << "only what was drawn is redrawn";
  // ...another picture is drawn whole...
  makeSecondFrame();
  window->present(second);
  expectSurfaceIs(second, 1);
  // ...and when something else did draw over the window, an expose puts all of it back.
  SDL_FillRect(SDL_GetWindowSurface(sdl), nullptr, 0x777777);
  sendWindowEvent(sdl, SDL_WINDOWEVENT_EXPOSED);
  expectSurfaceIs(second, 1);
  // The next frame after a new surface (a rescale) is drawn whole, not against the old one.
  SDL_SetWindowSize(sdl, 1024, 864);
  SDL_GetWindowSurface(sdl);  // the new surface, not yet drawn on
  SDL_FillRect(SDL_GetWindowSurface(sdl), nullptr, 0x777777);
  window->present(second);
  expectSurfaceIs(second, 2);
}

// A picture drawn on between frames, as the game's frame is: after every present the surface
// shows it everywhere, at any scale, with only the drawn parts redrawn each time.
TEST_F(WindowSurface, APictureDrawnOnBetweenFramesIsShownExactly) {
  frame.keepChangeLog();
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    SDL_SetWindowSize(sdl, 512 * scale, 432 * scale);
    sendWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED);
    window->present(frame);
    for (int step = 0; step < 6; ++step) {
      TCanvas& c = frame.canvas();
      c.brushColor = static_cast<TColor>(0x102030 * (step + 1) & 0xFFFFFF);
      c.fillRect(TRect{step * 70, step * 50, step * 70 + 33, step * 50 + 17});  // blocks down the picture
      c.penColor = clWhite;
      c.moveTo(500 - step * 80, 0);
      c.lineTo(10 + step * 3, 431);  // a line crossing many rows
      if (step % 2) c.copyRect(TRect{0, 400, 64, 432}, c, TRect{100, 0, 164, 32});  // within the picture
      window->present(frame);
      expectSurfaceIs(frame, scale);
    }
  }
}

TEST_F(WindowSurface, DrawsWithoutOpenGlAndKeepsThePlayersChoice) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
  EXPECT_FALSE(openGlLoaded()) << "the window and its backdrop must not bring in Mesa";
  window.reset();
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
  window.reset(openSdlWindow("surface probe", 512, 432, WindowOptions{1, false, false}));
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "1") << "the environment wins over our default";
  window.reset();
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

TEST_F(WindowSurface, ShowsThePictureAndRedrawsTheLastOneOnExposeAndRescale) {
  window->present(frame);
  EXPECT_EQ(window->lastFrame(), &frame) << "the caller's picture, not a copy";
  expectShownAt(1);
  // Something else drew over the window: an expose puts the last picture back.
  SDL_FillRect(SDL_GetWindowSurface(sdl), nullptr, 0x777777);
  sendWindowEvent(sdl, SDL_WINDOWEVENT_EXPOSED);
  expectShownAt(1);
  // A larger window (F10, or the window manager) shows the same picture at the new size.
  SDL_SetWindowSize(sdl, 1024, 864);
  sendWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED);
  expectShownAt(2);
  SDL_SetWindowSize(sdl, 1300, 900);
  sendWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED);
  expectShownAt(2);
}

TEST_F(WindowSurface, FullscreenIsLetterboxedOnBlackAtAWholeScale) {
  window->present(frame);
  pressKey(sdl, SDL_SCANCODE_F11);
  ASSERT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  sendWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED);
  SDL_Surface* s = SDL_GetWindowSurface(sdl);
  ASSERT_NE(s, nullptr);
  expectShownAt(std::max(1, std::min(s->w / 512, s->h / 432)));
  pressKey(sdl, SDL_SCANCODE_F11);
  sendWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED);
  expectShownAt(1);
}
}  // namespace
