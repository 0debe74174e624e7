/*
 * Paints chip sheets in memory with colours that encode sheet, column and row, and builds an image
 * manager from two of them. The same colour function gives a test the value to expect. Separately,
 * a picture is saved as a 24-bit BMP, assembled whole in memory before the file is opened.
 */
#include "TestImages.h"

#include <cstdio>
#include <vector>

#include "game/graphics/KLoadBitmap.h"

// The fixed low byte 0x11 rules out magenta; sheet 1, column 2, row 3 gives 0x830211. The masks
// keep sheets 0-1, rows 0-127 and columns 0-255 apart.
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

namespace {
void putLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
}  // namespace

bool writeBmpFile(const std::string& path, const TBitmap& picture) {
  const int w = picture.width(), h = picture.height();
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15, stored as 16.
  const int rowBytes = (w * 3 + 3) & ~3;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes) * h;
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  putLe(out, 54 + dataSize, 4);
  putLe(out, 0, 4);
  putLe(out, 54, 4);
  putLe(out, 40, 4);  // BITMAPINFOHEADER
  putLe(out, static_cast<std::uint32_t>(w), 4);
  putLe(out, static_cast<std::uint32_t>(h), 4);
  putLe(out, 1, 2);
  putLe(out, 24, 2);
  putLe(out, 0, 4);
  putLe(out, dataSize, 4);
  putLe(out, 2835, 4);
  putLe(out, 2835, 4);
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows, blue-green-red
    for (int x = 0; x < w; ++x) {
      Pixel p = picture.pixelAt(x, y);
      out.push_back(static_cast<unsigned char>(p));
      out.push_back(static_cast<unsigned char>(p >> 8));
      out.push_back(static_cast<unsigned char>(p >> 16));
    }
    for (int pad = w * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose is tested first so the file is closed even after a short write; a failed final flush
  // also returns false.
  return std::fclose(f) == 0 && ok;
}
