#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/picture/Rect.h"

// The rectangles last written in a picture, in order. Whoever keeps a copy of the picture (another
// picture, the window) remembers how far it had read, and later copies only what was written
// since. The ring holds the most recent Capacity notes: a reader further behind copies everything.
class ChangeLog {
 public:
  static constexpr int Capacity = 1024;

  void note(const TRect& r) {
    ring_[static_cast<std::size_t>(written_ % Capacity)] = r;
    ++written_;
  }
  // How many notes were ever made: the mark a reader keeps.
  std::uint64_t written() const { return written_; }
  // True when every note made since `mark` is still in the ring.
  bool reachesBackTo(std::uint64_t mark) const { return mark <= written_ && written_ - mark <= Capacity; }
  template <class F>
  void forEachSince(std::uint64_t mark, F&& f) const {
    for (std::uint64_t i = mark; i < written_; ++i) f(ring_[static_cast<std::size_t>(i % Capacity)]);
  }

 private:
  std::array<TRect, Capacity> ring_{};
  std::uint64_t written_ = 0;
};
