#include "platform/Application.h"
#include "platform/picture/Bitmap.h"
#include "platform/window/Window.h"

namespace {
// No windowing system: remembers the last picture presented and whether the backdrop would show.
class HeadlessWindow : public GameWindow {
 public:
  HeadlessWindow(int, int) {}

  // As the real window does, it refers to the caller's picture: nothing is shown from it, so a
  // copy per frame would be made for nobody (a third of a headless play tick's time).
  void present(const TBitmap& frame) override { shown_ = &frame; }
  void setBackdropVisible(bool visible) override { backdrop_ = visible; }
  bool backdropVisible() const override { return backdrop_; }
  bool isOpen() const override { return open_; }
  void close() override {
    open_ = false;
    Application.terminate();
  }
  bool hasFocus() const override { return true; }
  const TBitmap* lastFrame() const override { return shown_; }

 private:
  const TBitmap* shown_ = nullptr;
  bool backdrop_ = true;  // the backdrop is shown from the start
  bool open_ = true;
};
}  // namespace

GameWindow* openHeadlessWindow(int width, int height) { return new HeadlessWindow(width, height); }
