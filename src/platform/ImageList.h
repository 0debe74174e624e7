#pragma once
#include <vector>

#include "Bitmap.h"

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

  void clear();

 private:
  int width_, height_;
  int count_ = 0;
  // Per entry, per row: runs of opaque pixels, so a draw is a few memcpy calls.
  struct Run { unsigned short row, start, length; };
  std::vector<Pixel> pixels_;            // count * width * height
  std::vector<std::vector<Run>> runs_;   // one run list per entry
};
