/*
 * Keeps equal-sized pictures cut from a strip and draws them without their key colour. addMasked()
 * turns each row into runs of visible pixels, and drawClipped() copies those runs, unless a
 * DeferredFrame on the target keeps the draw for later. A list takes a new serial whenever its
 * entries change, which is how DeferredFrame tells whether an image is still the same.
 */
#include "platform/picture/ImageList.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/picture/DeferredFrame.h"

namespace {
std::atomic<std::uint64_t> imageListChanges{0};
}

TCustomImageList::TCustomImageList(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), serial_(++imageListChanges) {}

// Cuts pic into entries and works out each entry's opaque runs now, once, so that drawing
// needs no mask test and no allocation.
int TCustomImageList::addMasked(const TBitmap& pic, TColor maskColor) {
  int first = count_;
  if (width_ <= 0 || height_ <= 0) return first;
  serial_ = ++imageListChanges;
  int entries = pic.width() / width_;
  int rows = std::min(pic.height(), height_);
  // Needed besides key: clNone converts to 0xFFFFFF, so without this flag an unmasked picture
  // would lose its white pixels.
  bool keyed = maskColor != clNone;
  Pixel key = pixelFromColor(maskColor);
  size_t entrySize = static_cast<size_t>(width_) * height_;
  pixels_.resize(pixels_.size() + entrySize * entries, 0);
  for (int e = 0; e < entries; ++e) {
    Pixel* out = pixels_.data() + entrySize * count_;
    std::vector<Run> runs;
    // Row y owns the runs from rowStarts[y] up to rowStarts[y + 1]; the extra element closes the
    // last row.
    std::vector<std::uint32_t> rowStarts(static_cast<size_t>(height_) + 1, 0);
    for (int y = 0; y < rows; ++y) {
      rowStarts[static_cast<size_t>(y)] = static_cast<std::uint32_t>(runs.size());
      const Pixel* in = pic.pixels() + static_cast<size_t>(y) * pic.width() + static_cast<size_t>(e) * width_;
      std::memcpy(out + static_cast<size_t>(y) * width_, in, sizeof(Pixel) * width_);
      int x = 0;
      // With k for the key, a row k k a b k c c c gives runs at 2 (length 2) and 5 (length 3); a
      // row of keys alone gives none.
      while (x < width_) {
        while (x < width_ && keyed && in[x] == key) ++x;
        int start = x;
        while (x < width_ && !(keyed && in[x] == key)) ++x;
        if (x > start)
          runs.push_back(Run{static_cast<unsigned short>(y), static_cast<unsigned short>(start),
                             static_cast<unsigned short>(x - start)});
      }
    }
    // Rows that pic is too short to fill own no runs, so they draw nothing.
    for (int y = rows; y <= height_; ++y) rowStarts[static_cast<size_t>(y)] = static_cast<std::uint32_t>(runs.size());
    runs_.push_back(std::move(runs));
    rowStarts_.push_back(std::move(rowStarts));
    ++count_;
  }
  return first;
}

void TCustomImageList::draw(TCanvas& target, int x, int y, int index) const {
  const TBitmap& pic = target.bitmap();
  drawClipped(target, x, y, index, TRect{0, 0, pic.width(), pic.height()});
}

void TCustomImageList::drawClipped(TCanvas& target, int x, int y, int index, const TRect& clip) const {
  if (index < 0 || index >= count_) return;
  TBitmap& pic = target.bitmap();
  const int tw = pic.width();
  const TRect area{std::max({x, clip.left, 0}), std::max({y, clip.top, 0}), std::min({x + width_, clip.right, tw}),
                   std::min({y + height_, clip.bottom, pic.height()})};
  // Whole entry outside the target: nothing to do.
  if (area.empty()) return;
  if (DeferredFrame* kept = pic.deferredFrame(); kept && kept->keepImage(*this, index, x, y, area)) return;
  const Pixel* entry = pixels_.data() + static_cast<size_t>(width_) * height_ * index;
  Pixel* out = pic.pixelsToWrite(area);
  const std::vector<Run>& runs = runs_[index];
  const std::vector<std::uint32_t>& rowStarts = rowStarts_[index];
  const std::uint32_t last = rowStarts[static_cast<size_t>(area.bottom - y)];
  for (std::uint32_t i = rowStarts[static_cast<size_t>(area.top - y)]; i < last; ++i) {
    const Run& r = runs[static_cast<size_t>(i)];
    const int ty = y + r.row;
    // With x = -4 and area.left 0, a run at 2 of length 6 would span -2 to 4; from becomes 0, and
    // copying starts at entry column from - x = 4.
    const int from = std::max(x + r.start, area.left), to = std::min(x + r.start + r.length, area.right);
    if (from >= to) continue;
    std::memcpy(out + static_cast<size_t>(ty) * tw + from, entry + static_cast<size_t>(r.row) * width_ + (from - x),
                sizeof(Pixel) * (to - from));
  }
}

void TCustomImageList::clear() {
  // Entries added later reuse the indices from 0; the new serial keeps them from matching stamps
  // of the old ones.
  serial_ = ++imageListChanges;
  count_ = 0;
  pixels_.clear();
  runs_.clear();
  rowStarts_.clear();
}
