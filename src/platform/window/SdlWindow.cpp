#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/desktop/XErrors.h"
#include "platform/text/ValidUtf8.h"
#include "platform/input/Gamepads.h"
#include "platform/input/KeyMap.h"
#include "platform/input/Keys.h"
#include "platform/input/SdlInput.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/WholePixelScale.h"
#include "platform/window/Backdrop.h"
#include "platform/window/EventWait.h"
#include "platform/window/SdlWindowState.h"
#include "platform/window/Window.h"
#include "platform/window/WindowIdentity.h"
#include "platform/window/WindowPresenter.h"
#include "platform/window/WindowScale.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a web page the game's fullscreen is the page's (web/screen.js), not the canvas alone.
EM_JS(void, setPageFullscreen, (int on), {
  if (window.pimbrookScreen) window.pimbrookScreen.setFullscreen(on !== 0);
});
EM_JS(int, pageIsFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
#endif

namespace {
bool focused = false;
SDL_Window* openGameWindow = nullptr;
Uint32 wakeEvent = 0;

class SdlGameWindow : public GameWindow {
 public:
  SdlGameWindow(const std::string& caption, int width, int height, const WindowOptions& options);
  ~SdlGameWindow() override;

  void present(const TBitmap& frame) override;
  void setBackdropVisible(bool visible) override;
  bool backdropVisible() const override { return backdrop_ && backdrop_->visible(); }
  bool isOpen() const override { return open_; }
  void close() override;
  bool hasFocus() const override { return focused; }
  const TBitmap* lastFrame() const override { return shown_; }
  void onViewChanged(std::function<void(int, bool)> changed) override { viewChanged_ = std::move(changed); }
  bool takeScreenshotRequest() override {
    bool wanted = screenshotWanted_;
    screenshotWanted_ = false;
    return wanted;
  }
  void showNote(const std::string& text) override;
  void setCaption(const std::string& caption) override {
    if (window_ && !displayLost()) SDL_SetWindowTitle(window_, validUtf8(caption).c_str());
  }
  void setView(int scale, bool fullscreen) override;
  int scaleLimit() const override { return largestScale(); }

 private:
  void pump(int waitMs);
  void handle(const SDL_Event& e);
  void handleKey(const SDL_KeyboardEvent& key);
  void handleInput(const SDL_Event& e);
  void redraw();
  void makePresenter();
  [[noreturn]] void fail(const char* what);
  void release();
  int largestScale() const;
  void setScale(int scale);
  void toggleFullscreen();
  int fittedScale(int asked) const;
  bool noteShown() const { return !note_.empty(); }
  void drawNote();
  void endNoteWhenDue();

  int width_, height_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  std::unique_ptr<Backdrop> backdrop_;
  // The caller's picture, not a copy: the shell's pictures outlive the window's use of them,
  // and redrawing from the picture itself saves a whole-frame copy on every tick.
  const TBitmap* shown_ = nullptr;
  bool open_ = true;
  bool fullscreen_ = false;
  bool screenshotWanted_ = false;
  int scale_ = 1;
  std::function<void(int, bool)> viewChanged_;
  // The note over the picture and the copy of the picture it is drawn on.
  std::string note_;
  Uint32 noteEnds_ = 0;
  TBitmap noted_;
};

constexpr Uint32 NoteMs = 2000;

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string noDisplayServer() {
  return std::string("cannot open a window: no display server answers at ") +
         (isSet("DISPLAY") ? std::string("DISPLAY=") + std::getenv("DISPLAY")
                           : std::string("WAYLAND_DISPLAY=") + (isSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : ""));
}

// With only DISPLAY set, X11 is the one driver that can work: trying Wayland after a dead X
// server only adds libwayland's own complaint to the terminal. A driver the player chose wins.
void preferX11WhenOnlyXIsNamed() {
  if (!isSet("SDL_VIDEODRIVER") && isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
}

// SDL falls back to a window-less driver when the display server does not answer; a window
// run must not go on invisibly. A driver the player chose is left alone.
void requireRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (isSet("SDL_VIDEODRIVER") || !driver) return;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  throw PlatformError(noDisplayServer());
}

SdlGameWindow::SdlGameWindow(const std::string& caption, int width, int height, const WindowOptions& options)
    : width_(width), height_(height) {
  if (!Application.title.empty()) SDL_SetHint(SDL_HINT_APP_NAME, Application.title.c_str());
  useWindowClass();
  preferX11WhenOnlyXIsNamed();
  keepXErrorsNonFatal();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw PlatformError(isSet("SDL_VIDEODRIVER") ? std::string("Cannot open a window: ") + SDL_GetError()
                                                 : noDisplayServer());
  requireRealDisplay();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Before any window, the backdrop's too: without this SDL probes OpenGL for window surfaces,
  // which loads Mesa (about 100 MB and a pool of threads without a GPU). Default priority, so a
  // player's own SDL_FRAMEBUFFER_ACCELERATION still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (!wakeEvent) wakeEvent = SDL_RegisterEvents(1);

  int scale = fittedScale(options.scale);
  // The backdrop first, so the game window opens above it.
  backdrop_ = std::make_unique<Backdrop>();
  backdrop_->setVisible(true);

  Uint32 flags = SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The desktop takes titles in UTF-8 only (SDL's conversion for Xlib fails on anything else and
  // leaves what it made unfreed): a stage file named in another encoding shows U+FFFD for each
  // byte that does not read.
  window_ = SDL_CreateWindow(validUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                             height * scale, flags);
  scale_ = scale;
  fullscreen_ = options.fullscreen;
  if (!window_) fail("Cannot open a window: ");
  surviveDisplayLoss(window_);
  applyWindowIcon(window_);
  makePresenter();
  if (!presenter_) fail("Cannot draw in the window: ");
  SDL_RaiseWindow(window_);
  focused = true;
  openGameWindow = window_;

  Application.pumpEvents = [this](int waitMs) { pump(waitMs); };
  // Set once and never cleared: the audio thread may be posting while a window goes away,
  // and a push into a closed event queue is simply dropped.
  // With the display lost, no wake-up is pushed: SDL would send it through its own second X
  // connection, which Xlib ends the program on; the loop is ending anyway.
  if (!Application.wakeUp) {
    Application.wakeUp = [] {
      if (displayLost()) return;
      SDL_Event e{};
      e.type = wakeEvent;
      SDL_PushEvent(&e);
    };
  }
  setKeyboardMap(loadUserKeyMap());
  gamepads::start();
  setCurrentKeys(&keyboardKeys());
  redraw();
}

SdlGameWindow::~SdlGameWindow() {
  Application.pumpEvents = nullptr;
  if (&currentKeys() == &keyboardKeys()) setCurrentKeys(nullptr);
  focused = false;
  gamepads::stop();
  release();
}

void SdlGameWindow::release() {
  if (openGameWindow == window_) openGameWindow = nullptr;
  if (displayLost()) {
    // SDL would wait for the X server to confirm each window gone, forever: the windows are
    // left to the program's end, which is near, kept where a leak checker sees them held.
    struct LeftToTheEnd {
      std::vector<std::unique_ptr<WindowPresenter>> presenters;
      std::vector<std::unique_ptr<Backdrop>> backdrops;
    };
    static auto* left = new LeftToTheEnd;  // never destroyed: that would close the windows
    left->presenters.push_back(std::move(presenter_));
    left->backdrops.push_back(std::move(backdrop_));
    window_ = nullptr;
    return;
  }
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  backdrop_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also lets SDL release its D-Bus link
}

// A constructor that throws runs no destructor: give back what was made so far.
void SdlGameWindow::fail(const char* what) {
  std::string message = std::string(what) + SDL_GetError();
  release();
  throw PlatformError(message);
}

// Straight into the window's surface when we choose; through a renderer when the player named
// a render driver, or when the window has no surface to draw in.
void SdlGameWindow::makePresenter() {
#ifdef __EMSCRIPTEN__
  presenter_ = makePagePresenter();
#else
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  if (!driver || !*driver) presenter_ = makeSurfacePresenter(window_);
  if (!presenter_) presenter_ = makeRendererPresenter(window_, width_, height_);
#endif
}

void SdlGameWindow::present(const TBitmap& frame) {
  if (frame.width() != width_ || frame.height() != height_) return;
  shown_ = &frame;
  if (!open_ || !presenter_) return;
  if (noteShown()) {
    redraw();
    return;
  }
  // Successive frames share most rows: the presenter may redraw only those that changed.
  // Exposes, resizes and scale changes go through redraw, which draws everything.
  presenter_->showChanges(shown_);
}

// Also for exposes, resizes and scale changes: the picture last presented, or black before one.
void SdlGameWindow::redraw() {
  if (!open_ || !presenter_) return;
  if (noteShown()) {
    drawNote();
    presenter_->show(&noted_);
    return;
  }
  presenter_->show(shown_);
}

void SdlGameWindow::showNote(const std::string& text) {
  note_ = text.empty() ? " " : text;
  noteEnds_ = SDL_GetTicks() + NoteMs;
  if (noted_.width() != width_ || noted_.height() != height_) noted_.setSize(width_, height_);
  redraw();
}

// The shown picture with a dark band at the top holding the note.
void SdlGameWindow::drawNote() {
  Pixel* pixels = noted_.pixels();
  if (shown_)
    std::copy(shown_->pixels(), shown_->pixels() + static_cast<size_t>(width_) * height_, pixels);
  else
    std::fill(pixels, pixels + static_cast<size_t>(width_) * height_, Pixel{0});
  TCanvas& c = noted_.canvas();
  c.brushColor = clBlack;
  c.fillRect(TRect{0, 0, width_, 18});
  c.font = TFont{"ＭＳ ゴシック", 12, clWhite};
  c.textOut(4, 3, note_);
}

void SdlGameWindow::endNoteWhenDue() {
  if (!noteShown() || SDL_TICKS_PASSED(SDL_GetTicks(), noteEnds_) == SDL_FALSE) return;
  note_.clear();
  redraw();
}

// Showing the backdrop must not leave it in front of the game or holding the keyboard.
void SdlGameWindow::setBackdropVisible(bool visible) {
  if (!backdrop_) return;
  backdrop_->setVisible(visible);
  if (visible && window_) {
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
  }
}

void SdlGameWindow::close() {
  if (!open_) return;
  open_ = false;
  if (window_) SDL_HideWindow(window_);
  if (backdrop_) backdrop_->setVisible(false);
  Application.terminate();
}

void SdlGameWindow::pump(int waitMs) {
  // A note on screen ends on time even when nothing else happens.
  if (noteShown()) waitMs = std::clamp(static_cast<int>(noteEnds_ - SDL_GetTicks()), 0, waitMs);
  SDL_Event e;
  bool got = waitForEvent(e, waitMs);
  while (got) {
    handle(e);
    got = SDL_PollEvent(&e) != 0;
  }
  endNoteWhenDue();
}

int SdlGameWindow::largestScale() const {
  SDL_Rect usable{0, 0, width_, height_};
  int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  return fittingScale(width_, height_, usable.w, usable.h);
}

// The scale asked for on the command line, brought down to the largest that fits the desktop
// (0: that largest one).
int SdlGameWindow::fittedScale(int asked) const {
  const int largest = largestScale();
  if (asked <= 0) return largest;
  if (asked <= largest) return asked;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  std::fprintf(stderr, "pimbrook: --scale %d does not fit the %dx%d desktop, using --scale %d\n", asked, usable.w,
               usable.h, largest);
  return largest;
}

void SdlGameWindow::setScale(int scale) {
  scale_ = scale;
#ifdef __EMSCRIPTEN__
  return;  // in a web page the page sizes the picture (web/screen.js): the canvas keeps its size
#endif
  SDL_SetWindowSize(window_, width_ * scale, height_ * scale);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  redraw();
}

// Fullscreen keeps the picture whole-number scaled, with black bars around it.
void SdlGameWindow::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
#ifdef __EMSCRIPTEN__
  // In a web page the page's own fullscreen, as its button gives (the canvas alone would be
  // stretched): asked for as the player's key still counts as the player's act.
  setPageFullscreen(fullscreen_ ? 1 : 0);
  return;
#endif
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullscreen_) setScale(scale_);
  redraw();
}

void SdlGameWindow::setView(int scale, bool fullscreen) {
  if (!window_) return;
#ifdef __EMSCRIPTEN__
  // The page may have left fullscreen itself (Escape, its button): the page's state counts.
  fullscreen_ = pageIsFullscreen() != 0;
#endif
  if (fullscreen != fullscreen_) toggleFullscreen();
  if (scale > 0 && !fullscreen_) setScale(std::min(scale, largestScale()));
  else if (scale > 0) scale_ = std::min(scale, largestScale());  // the size to come back to
}

// Keys of the window itself, none of which the game polls: F10 steps through the window
// sizes, F11 or Alt+Enter toggles fullscreen, F12 asks for a screenshot.
void SdlGameWindow::handleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat || !window_) return;
  noteKeyboardKeyDown(key.keysym.scancode);
  if (keyCaptureOn()) return;  // the options wait for a new key: this one is theirs
  const int scaleBefore = scale_;
  const bool fullscreenBefore = fullscreen_;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_F10:
      if (!fullscreen_) setScale(nextScale(scale_, largestScale()));
      break;
    case SDL_SCANCODE_F11:
      toggleFullscreen();
      break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (key.keysym.mod & KMOD_ALT) toggleFullscreen();
      break;
    case SDL_SCANCODE_F12:
      screenshotWanted_ = true;
      break;
    default:
      break;
  }
  if (viewChanged_ && (scale_ != scaleBefore || fullscreen_ != fullscreenBefore))
    viewChanged_(scale_ != scaleBefore ? scale_ : 0, fullscreen_);
}

// Presses and the mouse for whoever listens, the mouse in picture pixels.
void SdlGameWindow::handleInput(const SDL_Event& e) {
  WindowInput input;
  std::uint32_t windowId = 0;
  if (!onInput || !window_ || !translateInput(e, input, windowId) || windowId != SDL_GetWindowID(window_)) return;
  if (input.type != WindowInput::Type::KeyDown && presenter_ && !presenter_->mapsMouse()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const ScaledPlacement at = placeScaled(width_, height_, w, h);
    auto toPicture = [&](int v, int origin) {
      int d = v - origin;
      return d >= 0 ? d / at.scale : -((-d + at.scale - 1) / at.scale);
    };
    input.x = toPicture(input.x, at.x);
    input.y = toPicture(input.y, at.y);
  }
  onInput(input);
}

void SdlGameWindow::handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {  // a signal or the session's end: no question asked
    close();
    return;
  }
  if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
    gamepads::handle(e);
    return;
  }
  if (e.type == SDL_KEYDOWN) {
    if (e.key.windowID == SDL_GetWindowID(window_)) handleKey(e.key);
    handleInput(e);  // after the window's own keys: F12's request is there to see
    return;
  }
  handleInput(e);
  if (e.type != SDL_WINDOWEVENT) return;
  Uint32 gameId = window_ ? SDL_GetWindowID(window_) : 0;
  bool isGame = e.window.windowID == gameId;
  bool isBackdrop = backdrop_ && e.window.windowID == backdrop_->windowId();
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (isGame && (!onCloseRequest || onCloseRequest())) close();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (isGame) focused = true;
      // The backdrop takes no input: hand the focus straight back to the game.
      if (isBackdrop && window_ && open_) {
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (isGame) focused = false;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (isGame) redraw();
      if (isBackdrop) backdrop_->repaint();
      break;
    default:
      break;
  }
}
}  // namespace

bool gameWindowFocused() { return focused; }
SDL_Window* gameSdlWindow() { return openGameWindow; }
void setGameWindowFocused(bool f) { focused = f; }

GameWindow* openSdlWindow(const std::string& caption, int width, int height, const WindowOptions& options) {
  return new SdlGameWindow(caption, width, height, options);
}
