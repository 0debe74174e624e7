#include "TestImages.h"

#include "graphics/KLoadBitmap.h"

Pixel testCellColor(int sheetNumber, int column, int row) {
  // Distinct for every (sheet, column, row) and never 0xFF00FF.
  return static_cast<Pixel>(((sheetNumber & 1) << 23) | ((row & 0x7F) << 16) | ((column & 0xFF) << 8) | 0x11);
}

std::unique_ptr<TBitmap> makeTestSheet(int width, int height, int sheetNumber) {
  auto sheet = std::make_unique<TBitmap>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sheet->setPixel(x, y, testCellColor(sheetNumber, x / 32, y / 24));
  return sheet;
}

std::unique_ptr<TZelkImageManager> makeTestImageManager() {
  KLoadBitmap first(makeTestSheet(512, 768, 0), 32, 24);
  KLoadBitmap second(makeTestSheet(512, 672, 1), 32, 24);
  return std::make_unique<TZelkImageManager>(first, second);
}
