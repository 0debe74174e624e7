#pragma once
#include <cstdint>
#include <vector>

#include "platform/picture/Bitmap.h"

// A list of equal-sized pictures with a transparency mask, drawn by index.
class TCustomImageList {
 public:
  TCustomImageList(int width, int height);
  virtual ~TCustomImageList() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  int count() const { return count_; }

  // Adds pic as one entry per `width` pixels of its width; pixels of maskColor become
  // transparent. Only the top `height` rows are used. Returns the index of the first entry.
  int addMasked(const TBitmap& pic, TColor maskColor);
  // Draws entry `index` with its top-left corner at (x, y); transparent pixels leave the
  // target untouched. Clips to the target. An index outside the list draws nothing.
  void draw(TCanvas& target, int x, int y, int index) const;
  // The same, drawing only inside `clip`.
  void drawClipped(TCanvas& target, int x, int y, int index, const TRect& clip) const;
  // Changes with every change of the entries: a draw kept for later is known by it.
  std::uint64_t serial() const { return serial_; }

  void clear();

 private:
  int width_, height_;
  int count_ = 0;
  std::uint64_t serial_;
  // Per entry, per row: runs of opaque pixels, so a draw is a few memcpy calls.
  struct Run { unsigned short row, start, length; };
  std::vector<Pixel> pixels_;            // count * width * height
  std::vector<std::vector<Run>> runs_;   // one run list per entry, row by row
  // Per entry, per row and one more: the index of the row's first run, so that a draw clipped
  // to a few rows looks at their runs only.
  std::vector<std::vector<std::uint32_t>> rowStarts_;
};
