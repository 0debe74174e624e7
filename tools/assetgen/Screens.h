#pragma once
#include <vector>

#include "ChipSheets.h"
#include "Image.h"
#include "PixelFont.h"

// The full-window pictures and the small status and menu pictures.
namespace art {

struct ScreenArt {
  const std::vector<ChipList>& lists;
  const PixelFont& font;
};

Image titleScreen(const ScreenArt& a);       // 512 × 432, band y 408..431 left dark blue
Image stageClearScreen(const ScreenArt& a);  // calm panel x 120.., y 172..408
Image gameOverScreen(const ScreenArt& a);    // calm panel around y 232..330
Image endingScreen(const ScreenArt& a);      // calm panel around y 240..330
Image selectFont(const PixelFont& font);     // 400 × 72
Image spotLight();                           // 64 × 64
Image heart();                               // 16 × 16 on magenta
Image timeFont(const PixelFont& font);       // 240 × 27 on magenta
Image appIcon(const ScreenArt& a, int size);

}  // namespace art
