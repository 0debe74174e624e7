#pragma once
#include <cstdint>
#include <vector>

#include "platform/picture/ChangeLog.h"
#include "platform/picture/Rect.h"

// Which parts of a picture were written, on a grid of small blocks: a picture is at most 64
// blocks wide, so each row of blocks is one 64-bit mask. A rectangle is marked with a few ORs,
// and repeated or overlapping writes cost nothing more; the result comes back as a few
// rectangles that never overlap. The game's 512-pixel pictures have 8 x 8 blocks.
class ChangedBlocks {
 public:
  static constexpr int BlockHeight = 8;

  // Empties the set for a picture of this size. Allocates only when the picture grows.
  void reset(int width, int height);
  void add(const TRect& r);  // clipped to the picture
  // Adds everything noted in `log` since `mark`; false when the log no longer reaches back.
  bool addSince(const ChangeLog& log, std::uint64_t mark);
  bool empty() const { return top_ >= bottom_; }

  // f(TRect) for every marked area, clipped to the picture: runs of blocks side by side, joined
  // with the rows of blocks below while those are marked the same.
  template <class F>
  void forEachArea(F&& f) const {
    for (int row = top_; row < bottom_;) {
      const std::uint64_t mask = rows_[row];
      int last = row + 1;
      while (last < bottom_ && rows_[last] == mask) ++last;
      const int top = row * BlockHeight, bottom = last * BlockHeight < height_ ? last * BlockHeight : height_;
      for (std::uint64_t rest = mask; rest;) {
        const int first = __builtin_ctzll(rest);
        const std::uint64_t shifted = rest >> first;
        const int count = shifted == ~0ULL ? 64 - first : __builtin_ctzll(~shifted);
        const int right = (first + count) * blockWidth_;
        f(TRect{first * blockWidth_, top, right < width_ ? right : width_, bottom});
        rest = count + first >= 64 ? 0 : rest & (~0ULL << (first + count));
      }
      row = last;
    }
  }

 private:
  std::vector<std::uint64_t> rows_;  // one mask per row of blocks
  int width_ = 0, height_ = 0, blockWidth_ = 1;
  int top_ = 0, bottom_ = 0;  // the rows of blocks that may be marked
};
