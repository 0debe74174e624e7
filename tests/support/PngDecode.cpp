/*
 * Walks the chunks of a PNG, gathers the compressed image data, inflates it in one go, then undoes
 * each row's filter and packs the pixels. A failure sets the error text and returns at once, when
 * width and height may already be filled in.
 */
#include "PngDecode.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a=10, b=20, c=15 the
// estimate is 15, so c wins. The estimate can be negative, hence int.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}
}  // namespace

DecodedPng decodePng(const std::vector<unsigned char>& file) {
  DecodedPng png;
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) return png.error = "no PNG signature", png;
  std::vector<unsigned char> z;
  bool ended = false;
  // 12 is what a chunk takes besides its data: length, type and CRC, four bytes each.
  for (size_t at = 8; at + 12 <= file.size() && !ended;) {
    const std::uint32_t length = be32(&file[at]);
    if (at + 12 + length > file.size()) return png.error = "cut chunk", png;
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const unsigned char* data = &file[at + 8];
    // The CRC covers the type and the data but not the length field.
    if (crc32(0L, &file[at + 4], length + 4) != be32(data + length)) return png.error = "bad CRC in " + type, png;
    if (type == "IHDR") {
      png.width = static_cast<int>(be32(data));
      png.height = static_cast<int>(be32(data + 4));
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) return png.error = "unexpected format", png;
      png.alpha = data[9] == 6;
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream, so they are joined before inflating.
      z.insert(z.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended) return png.error = "no IEND", png;
  const size_t bpp = png.alpha ? 4 : 3, stride = bpp * static_cast<size_t>(png.width);
  // Each row has a filter byte in front: 512 RGB pixels take 1 + 1536 bytes.
  std::vector<unsigned char> raw((stride + 1) * static_cast<size_t>(png.height));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK || size != raw.size())
    return png.error = "the image data does not inflate to its size", png;
  // The row above the first one counts as zeros, as do the bytes left of the first pixel.
  std::vector<unsigned char> prior(stride, 0), row(stride);
  for (int y = 0; y < png.height; ++y) {
    const unsigned char* in = &raw[static_cast<size_t>(y) * (stride + 1)];
    const int filter = in[0];
    if (filter > 4) return png.error = "bad filter", png;
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
      const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
      // The sum wraps at 256: 250 + 10 gives 4.
      row[i] = static_cast<unsigned char>(in[1 + i] + predicted);
    }
    for (int x = 0; x < png.width; ++x) {
      const unsigned char* p = &row[static_cast<size_t>(x) * bpp];
      const std::uint32_t alpha = png.alpha ? p[3] : 0xFF;
      png.pixels.push_back((alpha << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
    }
    // Filters refer to the decoded row above, not to its filtered bytes.
    prior = row;
  }
  return png;
}
