// Puts the game's pictures in the page's canvas without SDL's window surface: that one converts
// the whole picture in JavaScript and draws it all on every change. Here the canvas holds the
// picture at its own size (the page scales it by whole device pixels), only the blocks the
// picture's change log names are converted and put, and nothing is done while nothing changes.
// The page keeps the whole picture (Module.pimbrookFrame) to draw it again itself when the
// canvas is cleared (a resize, fullscreen) and for its test driver.
// The canvas is opaque and desynchronized: the browser may show its changes without going
// through the page's own compositor frame, which in Chromium drawing in software (no GPU) is
// most of what a changed picture costs (BENCHMARKS.md). web/screen.js asks for the same.
#include <emscripten.h>

#include <memory>

#include "platform/picture/Bitmap.h"
#include "platform/picture/ChangedBlocks.h"
#include "platform/window/WindowPresenter.h"

namespace {

// The picture's pixels are 0x00RRGGBB; the canvas wants R, G, B, A bytes.
// clang-format off
EM_JS(void, putPictureArea, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  var canvas = Module.canvas;
  var frame = Module.pimbrookFrame;
  if (!frame || frame.width !== width || frame.height !== height) {
    frame = Module.pimbrookFrame = new ImageData(width, height);
    Module.pimbrookFrameWords = new Uint32Array(frame.data.buffer);
    x = 0; y = 0; w = width; h = height;
  }
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    x = 0; y = 0; w = width; h = height;
  }
  var to = Module.pimbrookFrameWords, from = HEAPU32, base = pixels >> 2;
  for (var row = y; row < y + h; row++) {
    var i = row * width + x, end = i + w;
    for (; i < end; i++) {
      var p = from[base + i];
      to[i] = 0xff000000 | ((p & 0xff) << 16) | (p & 0xff00) | ((p >>> 16) & 0xff);
    }
  }
  if (!Module.pimbrookContext || Module.pimbrookContext.canvas !== canvas)
    Module.pimbrookContext = canvas.getContext('2d', { alpha: false, desynchronized: true });
  Module.pimbrookContext.putImageData(frame, 0, 0, x, y, w, h);
  if (Module.onPictureShown) Module.onPictureShown();
});

EM_JS(void, putBlack, (), {
  var canvas = Module.canvas;
  var ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
});
// clang-format on

class PagePresenter : public WindowPresenter {
 public:
  void show(const TBitmap* picture) override {
    serial_ = 0;
    if (!picture) {
      putBlack();
      return;
    }
    putPictureArea(picture->pixels(), picture->width(), picture->height(), 0, 0, picture->width(),
                   picture->height());
    const ChangeLog* log = picture->changeLog();
    if (!log) return;
    serial_ = picture->serial();
    width_ = picture->width();
    height_ = picture->height();
    mark_ = log->written();
  }

  void showChanges(const TBitmap* picture) override {
    if (!picture || !picture->changeLog() || picture->serial() != serial_ || picture->width() != width_ ||
        picture->height() != height_) {
      show(picture);
      return;
    }
    changed_.reset(width_, height_);
    if (!changed_.addSince(*picture->changeLog(), mark_)) {
      show(picture);
      return;
    }
    mark_ = picture->changeLog()->written();
    changed_.forEachArea([&](const TRect& a) {
      putPictureArea(picture->pixels(), width_, height_, a.left, a.top, a.width(), a.height());
    });
  }

 private:
  ChangedBlocks changed_;
  std::uint64_t serial_ = 0, mark_ = 0;  // the picture drawn whole last, read up to mark_
  int width_ = 0, height_ = 0;
};
}  // namespace

std::unique_ptr<WindowPresenter> makePagePresenter() { return std::make_unique<PagePresenter>(); }
