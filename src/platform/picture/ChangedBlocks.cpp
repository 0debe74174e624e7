/*
 * Collects the written rectangles of a picture as bits on a coarse grid; reset() must come before
 * add() for each picture size, since add() clips and picks blocks by the size stored there.
 */
#include "platform/picture/ChangedBlocks.h"

#include <algorithm>

void ChangedBlocks::reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  blockWidth_ = std::max(1, (width_ + 63) / 64);
  const std::size_t blockRows = static_cast<std::size_t>((height_ + BlockHeight - 1) / BlockHeight);
  if (rows_.size() < blockRows) rows_.resize(blockRows);
  std::fill(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(blockRows), 0);
  // This inverted range means empty; add() widens it.
  top_ = static_cast<int>(blockRows);
  bottom_ = 0;
}

void ChangedBlocks::add(const TRect& r) {
  const int left = std::max(r.left, 0), right = std::min(r.right, width_);
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height_);
  if (left >= right || top >= bottom) return;
  const int firstColumn = left / blockWidth_, lastColumn = (right - 1) / blockWidth_;
  // Column 63 is a case of its own because a shift by 64 is undefined. With blocks 8 wide, left 10
  // and right 30 give columns 1 to 3: 15 & ~1 = 14.
  const std::uint64_t columns =
      (lastColumn == 63 ? ~0ULL : (1ULL << (lastColumn + 1)) - 1) & ~((1ULL << firstColumn) - 1);
  const int firstRow = top / BlockHeight, lastRow = (bottom - 1) / BlockHeight;
  for (int row = firstRow; row <= lastRow; ++row) rows_[row] |= columns;
  top_ = std::min(top_, firstRow);
  bottom_ = std::max(bottom_, lastRow + 1);
}

bool ChangedBlocks::addSince(const ChangeLog& log, std::uint64_t mark) {
  if (!log.reachesBackTo(mark)) return false;
  log.forEachSince(mark, [this](const TRect& r) { add(r); });
  return true;
}
