#pragma once
#include <cstdint>

#include "Color.h"

// Copying and comparing short runs of pixels. The runs the frame is made of are short (a
// character's row is 32 pixels, a changed area a few blocks of 8), so a call into the C
// library for each costs more than its pixels: these stay inline, four pixels at a time in a
// vector register.
namespace pixel_runs {
typedef std::uint64_t Quad __attribute__((vector_size(16), aligned(4), may_alias));
}

inline void copyPixels(Pixel* to, const Pixel* from, int count) {
  using pixel_runs::Quad;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const Quad a = *reinterpret_cast<const Quad*>(from + i);
    const Quad b = *reinterpret_cast<const Quad*>(from + i + 4);
    *reinterpret_cast<Quad*>(to + i) = a;
    *reinterpret_cast<Quad*>(to + i + 4) = b;
  }
  for (; i < count; ++i) to[i] = from[i];
}

inline bool samePixels(const Pixel* a, const Pixel* b, int count) {
  using pixel_runs::Quad;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const Quad d = (*reinterpret_cast<const Quad*>(a + i) ^ *reinterpret_cast<const Quad*>(b + i)) |
                   (*reinterpret_cast<const Quad*>(a + i + 4) ^ *reinterpret_cast<const Quad*>(b + i + 4));
    if ((d[0] | d[1]) != 0) return false;
  }
  for (; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}
