#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture/ChangeLog.h"
#include "platform/picture/Color.h"
#include "platform/picture/Rect.h"

class TBitmap;
class DeferredFrame;

struct TFont {
  std::string name = "ＭＳ ゴシック";
  int height = 12;  // pixel height
  TColor color = clBlack;
};

// Drawing operations on one picture. Every operation clips to the picture.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& owner) : bitmap_(owner) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TColor brushColor = clWhite;  // fill and the opaque box behind text
  TColor penColor = clBlack;    // lines
  TFont font;

  void fillRect(const TRect& r);
  // A line from the pen position to (x, y); the end point itself is not drawn.
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  // Text with its top-left corner at (x, y) on an opaque box of brushColor. UTF-8.
  void textOut(int x, int y, const std::string& text);
  // Copies srcRect of src to dst (same size; no scaling), opaque.
  void copyRect(const TRect& dst, const TCanvas& src, const TRect& srcRect);
  // Draws the whole of pic with its top-left corner at (x, y), opaque.
  void draw(int x, int y, const TBitmap& pic);

  TBitmap& bitmap() { return bitmap_; }
  const TBitmap& bitmap() const { return bitmap_; }

 private:
  TBitmap& bitmap_;
  int penX_ = 0, penY_ = 0;
};

// An off-screen picture: 0x00RRGGBB pixels, row by row, no padding.
//
// A picture that others keep copies of (the frame, the pictures on the form) keeps a change log:
// every write through the canvas, an image list, setPixel or the writable pixels() notes the
// rectangle it wrote, so a copy can be brought up to date by copying only that (PictureMirror).
class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  ~TBitmap();

  void setSize(int width, int height);  // contents become black
  int width() const { return width_; }
  int height() const { return height_; }
  // Writable pixels: the whole picture counts as written. A writer that knows where it writes
  // asks pixelsToWrite instead.
  Pixel* pixels() {
    noteWritten(TRect{0, 0, width_, height_});
    return pixels_.data();
  }
  const Pixel* pixels() const { return pixels_.data(); }
  // The pixels, for writing inside `area` only; the area (clipped) counts as written.
  Pixel* pixelsToWrite(const TRect& area) {
    noteWritten(area);
    return pixels_.data();
  }
  Pixel pixelAt(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void setPixel(int x, int y, Pixel p) {
    noteWritten(TRect{x, y, x + 1, y + 1});
    pixels_[static_cast<size_t>(y) * width_ + x] = p;
  }

  // Starts noting writes (see above); a picture nobody copies needs no log.
  void keepChangeLog();
  const ChangeLog* changeLog() const { return log_.get(); }
  // Notes an area as written, clipped to the picture; nothing without a log. Called before the
  // pixels are written.
  void noteWritten(const TRect& area) {
    if (deferred_) beforeWrite();
    if (log_) noteClipped(area);
  }
  // The composition the picture's draws are kept for, while a tick draws on it (DeferredFrame).
  DeferredFrame* deferredFrame() const { return deferred_; }
  void setDeferredFrame(DeferredFrame* d) { deferred_ = d; }
  // Different for every picture ever made, so a copy never mistakes a new picture at the
  // address of an old one for the one it copied.
  std::uint64_t serial() const { return serial_; }

  // Loads a Windows bitmap file given by its game name (".\bmp\Title.bmp").
  // Throws PlatformError naming the file when it is missing or not a readable bitmap.
  void loadFromFile(const std::string& gameName);
  // The same from bytes in memory; `what` names them in the error.
  void loadFromMemory(const void* data, size_t size, const std::string& what);
  // Writes the picture as a PNG file, whole or not at all; false on failure, with the reason
  // in *why when given.
  bool saveToPng(const std::string& path, std::string* why = nullptr) const;

  TCanvas& canvas() { return canvas_; }
  const TCanvas& canvas() const { return canvas_; }

 private:
  void noteClipped(const TRect& area);
  void beforeWrite();

  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
  TCanvas canvas_;
  std::unique_ptr<ChangeLog> log_;
  DeferredFrame* deferred_ = nullptr;
  std::uint64_t serial_;
};
