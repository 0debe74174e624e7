#pragma once
#include <string>

#include "platform/picture/Bitmap.h"

// The frame the help and the options screens share, at the game's size: a dark ground, a band
// at the top with the screen's title (and a note at its right, such as the page number) and a
// band at the bottom with the keys' hint.
namespace screenframe {
constexpr int Width = 512, Height = 432;
constexpr TColor Ground = 0x2C1810;  // a dark office night (0x00BBGGRR)
constexpr TColor Band = 0x633F0C;    // the title's band
inline const char* const Face = "ＭＳ ゴシック";

// Leaves the canvas with the frame's font at 16 px.
void draw(TCanvas& c, const std::string& title, const std::string& corner, const std::string& hint);
}  // namespace screenframe
