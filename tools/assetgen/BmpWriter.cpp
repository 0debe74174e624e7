/*
 * Builds a complete BMP file in memory: 54 bytes of headers, then the pixel rows from the last to
 * the first.
 */
#include "BmpWriter.h"

namespace art {

Bytes encodeBmp(const Image& img) {
  // Rounds up to a multiple of four: width 5 needs 15 bytes, and 18 & ~3 gives 16, so one pad byte
  // follows.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(img.width()) * 3 + 3) & ~3u;
  const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(img.height());
  const std::uint32_t offset = 14 + 40;
  Bytes b;
  b.reserve(offset + dataBytes);
  putText(b, "BM");
  putLE(b, offset + dataBytes, 4);
  putLE(b, 0, 4);  // reserved
  putLE(b, offset, 4);
  putLE(b, 40, 4);  // BITMAPINFOHEADER
  putLE(b, static_cast<std::uint32_t>(img.width()), 4);
  putLE(b, static_cast<std::uint32_t>(img.height()), 4);  // positive: bottom-up
  putLE(b, 1, 2);   // planes
  putLE(b, 24, 2);  // bits per pixel
  putLE(b, 0, 4);   // BI_RGB
  putLE(b, dataBytes, 4);
  putLE(b, 2835, 4);  // 72 dpi
  putLE(b, 2835, 4);
  // There is no palette, so the counts of used and important colours are both zero.
  putLE(b, 0, 4);
  putLE(b, 0, 4);
  for (int y = img.height() - 1; y >= 0; --y) {
    for (int x = 0; x < img.width(); ++x) {
      Rgb c = img.at(x, y);
      // The low byte of an Rgb is blue, and the format stores blue, green, red.
      b.push_back(static_cast<std::uint8_t>(c));
      b.push_back(static_cast<std::uint8_t>(c >> 8));
      b.push_back(static_cast<std::uint8_t>(c >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(img.width()) * 3; pad < rowBytes; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace art
