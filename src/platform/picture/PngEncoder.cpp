/*
 * Turns an array of packed pixels into a complete PNG held in memory. The pixels are first
 * unpacked into byte rows, red first; each row is then filtered against the unfiltered row above
 * it, and the results, each led by its filter number, are deflated as one stream into a single
 * IDAT chunk. The helpers append to the vector they are given, so the order of the calls is the
 * order of the bytes in the file.
 */
#include "platform/picture/PngEncoder.h"

#include <zlib.h>

#include <cstdlib>

namespace {
// Most significant byte first, as PNG stores its integers: 650 becomes 00 00 02 8A.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written: the checksum covers the type and the data, but not the
  // length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<std::uint32_t>(crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks the neighbour nearest to a + b - c; ties go to a, then b, an order the decoder shares.
// With a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Row `row` (bpp bytes a pixel) under each of the five filters; the one whose bytes, read as
// signed, sum smallest is kept (the usual choice, and a good one for flat game pictures).
// `trial` is scratch room for the five filtered rows.
void filterRow(const unsigned char* row, const unsigned char* above, size_t length, size_t bpp,
               std::vector<unsigned char>& trial, std::vector<unsigned char>& out) {
  trial.resize(5 * (1 + length));
  unsigned long best = ~0ul;
  int chosen = 0;
  for (int f = 0; f < 5; ++f) {
    unsigned char* t = trial.data() + static_cast<size_t>(f) * (1 + length);
    t[0] = static_cast<unsigned char>(f);
    unsigned long sum = 0;
    for (size_t i = 0; i < length; ++i) {
      // Neighbours left of the first pixel or above the first row count as 0.
      const int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0, c = (above && i >= bpp) ? above[i - bpp] : 0;
      int predicted = 0;
      if (f == 1) predicted = a;
      else if (f == 2) predicted = b;
      else if (f == 3) predicted = (a + b) / 2;
      else if (f == 4) predicted = paeth(a, b, c);
      // The difference wraps modulo 256, and a decoder's addition wraps back: 3 - 5 is stored as
      // 254 and adds 2 to the sum.
      const auto v = static_cast<unsigned char>(row[i] - predicted);
      t[1 + i] = v;
      sum += v < 128 ? v : 256u - v;
    }
    // On a tie the lower filter number stays.
    if (sum < best) {
      best = sum;
      chosen = f;
    }
  }
  const unsigned char* kept = trial.data() + static_cast<size_t>(chosen) * (1 + length);
  out.insert(out.end(), kept, kept + 1 + length);
}

std::vector<unsigned char> deflated(const std::vector<unsigned char>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> z(size);
  if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    std::abort();  // only when out of memory: the buffer is large enough by zlib's own bound
  // compress2 has replaced the bound in `size` with the length really written.
  z.resize(size);
  return z;
}
}  // namespace

std::vector<std::uint8_t> encodePng(const Pixel* pixels, int width, int height, std::optional<Pixel> transparent) {
  const bool alpha = transparent.has_value();
  const size_t channels = alpha ? 4 : 3;
  const size_t length = channels * static_cast<size_t>(width);
  std::vector<unsigned char> rows(length * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    unsigned char* out = rows.data() + length * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x) {
      // The top byte is dropped before the comparison below, so `transparent` matches only with
      // its own top byte zero.
      const Pixel p = pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
      *out++ = static_cast<unsigned char>(p >> 16);
      *out++ = static_cast<unsigned char>(p >> 8);
      *out++ = static_cast<unsigned char>(p);
      if (alpha) *out++ = p == *transparent ? 0 : 255;
    }
  }
  std::vector<unsigned char> filtered, trial;
  filtered.reserve(rows.size() + static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rows.data() + length * static_cast<size_t>(y);
    filterRow(row, y > 0 ? row - length : nullptr, length, channels, trial, filtered);
  }

  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  // 8 bits, RGB or RGBA, deflate, adaptive filtering, no interlace
  ihdr.insert(ihdr.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", deflated(filtered));
  chunk(out, "IEND", {});
  return out;
}
