/*
 * Turns a pixel array into a complete PNG in memory, and lets a bitmap save itself that way.
 * encodePng lays out the rows, zlibStored wraps them as uncompressed deflate data, and chunk
 * frames each part with its length and CRC. PNG fixes the order: signature, IHDR, IDAT, IEND.
 * Numbers written by put32 go high byte first, unlike the block lengths inside the deflate data.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "Bitmap.h"
#include "PngEncoder.h"

namespace {
// Holds, for each byte value, the result of eight shifts through the reflected CRC-32 polynomial.
// The table is built on the first call and then shared.
const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Takes and returns the raw running value; chunk does the inversion before and after that the PNG
// CRC needs.
std::uint32_t crcUpdate(std::uint32_t crc, const unsigned char* p, size_t n) {
  const auto& t = crcTable();
  for (size_t i = 0; i < n; ++i) crc = t[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Marked after the length is written, because the CRC covers the type and data but not the
  // length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  std::uint32_t crc = crcUpdate(0xFFFFFFFFu, out.data() + start, out.size() - start) ^ 0xFFFFFFFFu;
  put32(out, crc);
}

// zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
std::vector<unsigned char> zlibStored(const std::vector<unsigned char>& raw) {
  std::vector<unsigned char> z;
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  z.push_back(0x78);
  z.push_back(0x01);
  size_t pos = 0;
  // Runs at least once, so empty input still gets its final block. 70000 bytes give a block of
  // 65535 with flag 0, then one of 4465 with flag 1.
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n));
    z.push_back(static_cast<unsigned char>(n >> 8));
    // Deflate wants the length again with its bits inverted: 4465 is stored as 71 11, then 8E EE.
    z.push_back(static_cast<unsigned char>(~n));
    z.push_back(static_cast<unsigned char>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Bytes 1 and 2 take a to 2 then 4, and b to 2 then 6, stored as 00 06 00 04.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  return z;
}
}  // namespace

std::vector<std::uint8_t> encodePng(const Pixel* pixels, int width, int height, std::optional<Pixel> transparent) {
  const bool alpha = transparent.has_value();
  const size_t channels = alpha ? 4 : 3;
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + channels * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      // The top byte is masked off, so transparent matches only if its own top byte is 0.
      Pixel p = pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
      if (alpha) raw.push_back(p == *transparent ? 0 : 255);
    }
  }
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  // 8 bits, RGB or RGBA, deflate, no filter set, no interlace
  ihdr.insert(ihdr.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", zlibStored(raw));
  chunk(out, "IEND", {});
  return out;
}

// Writes opaque RGB. An empty bitmap is refused before the file is opened, so a file already at
// path is kept; otherwise opening with "wb" empties it first.
bool TBitmap::saveToPng(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) return false;
  std::vector<unsigned char> out = encodePng(pixels(), width_, height_);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  return std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}
