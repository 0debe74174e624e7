#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/input/WindowInput.h"

class TBitmap;

// The game window and the black backdrop behind it. Only this layer knows the windowing
// system; the shell sees a picture that is presented, a backdrop that shows or hides.
struct WindowOptions {
  int scale = 0;            // 0: the largest integer scale that fits the desktop
  bool fullscreen = false;
  bool pauseOnFocusLoss = false;
};

class GameWindow {
 public:
  virtual ~GameWindow() = default;
  // Shows the frame. The real window keeps drawing from the caller's picture (exposes, resizes,
  // lastFrame) until the next present: keep it alive as long as the window runs its loop.
  virtual void present(const TBitmap& frame) = 0;
  virtual void setBackdropVisible(bool visible) = 0;
  virtual bool backdropVisible() const = 0;
  virtual bool isOpen() const = 0;
  virtual void close() = 0;
  virtual bool hasFocus() const = 0;
  // The last frame presented (null before the first), for screenshots and tests.
  virtual const TBitmap* lastFrame() const { return nullptr; }
  // True once after the player pressed the screenshot key (F12); the shell saves the picture.
  virtual bool takeScreenshotRequest() { return false; }
  // Called when the player changes the scale (F10) or fullscreen (F11, Alt+Enter): the new
  // scale when the scale changed (else 0) and whether the window is fullscreen now.
  virtual void onViewChanged(std::function<void(int scale, bool fullscreen)>) {}
  // Sets the scale (brought down to what fits; 0 keeps it) and fullscreen, as the options
  // screen asks; no onViewChanged call, the caller keeps what it chose itself.
  virtual void setView(int /*scale*/, bool /*fullscreen*/) {}
  // The largest scale that fits the desktop.
  virtual int scaleLimit() const { return 16; }
  // Called for every press and mouse event when set (the stage editor); the game polls keys.
  std::function<void(const WindowInput&)> onInput;
  // Asked when the player closes the window with its close box, if set; false keeps it open
  // (the stage editor warns once of unsaved changes).
  std::function<bool()> onCloseRequest;
  // Shows a short note over the picture for two seconds (where F12 saved it). The note is
  // drawn on what the window shows only, never into the frame it was given.
  virtual void showNote(const std::string& /*text*/) {}
  // Changes the title the desktop shows for the window (the editor marks unsaved changes).
  virtual void setCaption(const std::string& /*caption*/) {}
};

// The picture every window of the game shows as its icon: a 24-bit Windows bitmap in memory
// (kept, not copied) in which magenta stands for transparent.
void setWindowIconBitmap(const unsigned char* bmp, std::size_t size);

// Opens the real window (SDL) at 512 x 432 logical pixels, stays on top, centred, with a
// backdrop window below. A scale that does not fit the desktop comes down to the largest that
// does, said in one line. Throws PlatformError when there is no display.
GameWindow* openSdlWindow(const std::string& caption, int width, int height, const WindowOptions& options);
// A window that only remembers the last frame and the backdrop state (headless runs, tests).
GameWindow* openHeadlessWindow(int width, int height);
