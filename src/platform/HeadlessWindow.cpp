#include "Application.h"
#include "Bitmap.h"
#include "PictureMirror.h"
#include "Window.h"

namespace {
// No windowing system: remembers the last frame and whether the backdrop would show.
class HeadlessWindow : public GameWindow {
 public:
  HeadlessWindow(int width, int height) : frame_(width, height) { frame_.keepChangeLog(); }

  // A copy, as a window's contents are: the caller may draw on its picture before the next one.
  void present(const TBitmap& frame) override {
    mirror_.update(frame_, frame);
    presented_ = true;
  }
  void setBackdropVisible(bool visible) override { backdrop_ = visible; }
  bool backdropVisible() const override { return backdrop_; }
  bool isOpen() const override { return open_; }
  void close() override {
    open_ = false;
    Application.terminate();
  }
  bool hasFocus() const override { return true; }
  const TBitmap* lastFrame() const override { return presented_ ? &frame_ : nullptr; }

 private:
  TBitmap frame_;
  // Nobody shows this copy: what changed is copied, not compared first.
  PictureMirror mirror_{PictureMirror::Rows::wholeAreas};
  bool presented_ = false;
  bool backdrop_ = true;  // the backdrop is shown from the start
  bool open_ = true;
};
}  // namespace

GameWindow* openHeadlessWindow(int width, int height) { return new HeadlessWindow(width, height); }
