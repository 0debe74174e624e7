#pragma once
#include <cstdint>

// Colours as the game writes them: 0x00BBGGRR. Pictures store 0x00RRGGBB pixels;
// pixelFromColor is the one place where the two meet.
using TColor = std::uint32_t;
using Pixel = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clMagenta = 0xFF00FF;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr Pixel pixelFromColor(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor colorFromPixel(Pixel p) { return pixelFromColor(p & 0xFFFFFF); }
