/*
 * Keeps equal-sized pictures in one pixel array and draws them by copying only their opaque
 * stretches. addMasked appends the pixels and a run list for each entry; draw walks that list and
 * clips each run to the target. count_, pixels_ and runs_ must grow and shrink together, since
 * draw checks an index against count_ alone.
 */
#include "ImageList.h"

#include <algorithm>
#include <cstring>

#include "PixelRuns.h"

TCustomImageList::TCustomImageList(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

// Cuts pic into entries and works out each entry's opaque runs now, once, so that drawing
// needs no mask test and no allocation.
int TCustomImageList::addMasked(const TBitmap& pic, TColor maskColor) {
  int first = count_;
  if (width_ <= 0 || height_ <= 0) return first;
  // Leftover columns are dropped: a picture 100 wide with width_ 32 gives 3 entries. One narrower
  // than width_ gives none, and the returned index then names no entry yet.
  int entries = pic.width() / width_;
  int rows = std::min(pic.height(), height_);
  bool keyed = maskColor != clNone;
  Pixel key = pixelFromColor(maskColor);
  size_t entrySize = static_cast<size_t>(width_) * height_;
  // Rows that a short picture lacks stay 0 and get no runs. Resize before taking out, as the array
  // can move.
  pixels_.resize(pixels_.size() + entrySize * entries, 0);
  for (int e = 0; e < entries; ++e) {
    Pixel* out = pixels_.data() + entrySize * count_;
    std::vector<Run> runs;
    for (int y = 0; y < rows; ++y) {
      const Pixel* in = pic.pixels() + static_cast<size_t>(y) * pic.width() + static_cast<size_t>(e) * width_;
      std::memcpy(out + static_cast<size_t>(y) * width_, in, sizeof(Pixel) * width_);
      int x = 0;
      while (x < width_) {
        while (x < width_ && keyed && in[x] == key) ++x;
        int start = x;
        while (x < width_ && !(keyed && in[x] == key)) ++x;
        if (x > start)
          runs.push_back(Run{static_cast<unsigned short>(y), static_cast<unsigned short>(start),
                             static_cast<unsigned short>(x - start)});
      }
    }
    runs_.push_back(std::move(runs));
    ++count_;
  }
  return first;
}

void TCustomImageList::draw(TCanvas& target, int x, int y, int index) const {
  if (index < 0 || index >= count_) return;
  TBitmap& pic = target.bitmap();
  const int tw = pic.width(), th = pic.height();
  // Whole entry outside the target: nothing to do.
  if (x >= tw || y >= th || x + width_ <= 0 || y + height_ <= 0) return;
  const Pixel* entry = pixels_.data() + static_cast<size_t>(width_) * height_ * index;
  Pixel* out = pic.pixelsToWrite(TRect{x, y, x + width_, y + height_});
  for (const Run& r : runs_[index]) {
    int ty = y + r.row;
    if (ty < 0 || ty >= th) continue;
    int from = x + r.start, to = from + r.length;
    // With x = -5, a run at start 2 of length 10 covers -3 to 7: cutLeft is 3, and 7 pixels are
    // copied from source column 5.
    int cutLeft = std::max(0, -from);
    from += cutLeft;
    to = std::min(to, tw);
    if (from >= to) continue;
    copyPixels(out + static_cast<size_t>(ty) * tw + from, entry + static_cast<size_t>(r.row) * width_ + r.start + cutLeft,
               to - from);
  }
}

void TCustomImageList::clear() {
  count_ = 0;
  pixels_.clear();
  runs_.clear();
}
