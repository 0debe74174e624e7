#include "PngWriter.h"

#include <array>

namespace art {
namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
  putBE(out, static_cast<std::uint32_t>(data.size()), 4);
  std::size_t start = out.size();
  putText(out, type);
  out.insert(out.end(), data.begin(), data.end());
  putBE(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu, 4);
}

Bytes zlibStored(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  std::size_t pos = 0;
  do {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    putLE(z, static_cast<std::uint32_t>(n), 2);
    putLE(z, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  putBE(z, (b << 16) | a, 4);
  return z;
}

}  // namespace

Bytes encodePng(const Image& img, bool alpha) {
  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  putBE(header, static_cast<std::uint32_t>(img.width()), 4);
  putBE(header, static_cast<std::uint32_t>(img.height()), 4);
  header.insert(header.end(), {8, static_cast<std::uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  chunk(out, "IHDR", header);
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(img.height()) * (1 + img.width() * (alpha ? 4 : 3)));
  for (int y = 0; y < img.height(); ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < img.width(); ++x) {
      Rgb c = img.at(x, y);
      raw.insert(raw.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
      if (alpha) raw.push_back(c == kMagenta ? 0 : 255);
    }
  }
  chunk(out, "IDAT", zlibStored(raw));
  chunk(out, "IEND", {});
  return out;
}

}  // namespace art
