// Writes the committed seed files of the stage and picture fuzzers:
//   write_seeds DIR   ->  DIR/stage/<case>.dat and DIR/picture/<case>.bmp
// The stage seeds are the malformed-stage table of the reliability tests; the picture seeds
// are small bitmaps of every layout the decoder takes, and broken ones.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reliability/MalformedStages.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

void put(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

struct BmpShape {
  std::int32_t width = 8, height = 6;
  int bpp = 24;
  std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  std::uint32_t paletteColours = 0;
  std::uint32_t headerSize = 40;
  std::int64_t dataOffsetDelta = 0;  // added to the true offset of the pixels
};

// Header, palette (or masks) and pixel rows as the shape says; pixels are a simple pattern.
Bytes bmp(const BmpShape& s, const Bytes& rawPixels = {}) {
  Bytes palette;
  std::uint32_t colours = s.paletteColours ? s.paletteColours : (s.bpp <= 8 ? (1u << s.bpp) : 0);
  // A palette count beyond 256 is a lie of the header: at most 256 entries are written.
  for (std::uint32_t i = 0; i < colours && i < 256; ++i) put(palette, (i * 0x3F1D7u) & 0xFFFFFF, 4);
  if (s.compression == 3) {
    put(palette, 0xF800, 4);
    put(palette, 0x07E0, 4);
    put(palette, 0x001F, 4);
  }
  Bytes pixels = rawPixels;
  if (pixels.empty()) {
    std::int32_t rows = s.height < 0 ? -s.height : s.height;
    std::int32_t rowBytes = ((s.width * s.bpp + 31) / 32) * 4;
    for (std::int32_t y = 0; y < rows; ++y)
      for (std::int32_t x = 0; x < rowBytes; ++x) pixels.push_back(static_cast<std::uint8_t>(x * 7 + y * 13));
  }
  std::uint32_t offset = 14 + s.headerSize + static_cast<std::uint32_t>(palette.size());
  Bytes out = {'B', 'M'};
  put(out, offset + static_cast<std::uint32_t>(pixels.size()), 4);
  put(out, 0, 4);
  put(out, static_cast<std::uint32_t>(offset + s.dataOffsetDelta), 4);
  put(out, s.headerSize, 4);
  put(out, static_cast<std::uint32_t>(s.width), 4);
  put(out, static_cast<std::uint32_t>(s.height), 4);
  put(out, 1, 2);
  put(out, static_cast<std::uint32_t>(s.bpp), 2);
  put(out, s.compression, 4);
  put(out, static_cast<std::uint32_t>(pixels.size()), 4);
  put(out, 2835, 4);
  put(out, 2835, 4);
  put(out, s.paletteColours, 4);
  put(out, 0, 4);
  for (std::uint32_t i = 40; i < s.headerSize; ++i) out.push_back(0);
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

Bytes cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

void write(const std::filesystem::path& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seeds DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir / "stage");
  std::filesystem::create_directories(dir / "picture");
  for (const StageCase& c : malformedStages()) write(dir / "stage" / (c.name + ".dat"), c.bytes);

  const Bytes plain = bmp({});
  const Bytes chipRow = bmp({64, 48, 24});
  const Bytes rle8 = bmp({4, 2, 8, 1, 4}, {0x04, 0x01, 0x00, 0x00, 0x02, 0x03, 0x00, 0x02, 0x01, 0x00, 0x00, 0x01});
  const Bytes rle4 = bmp({4, 2, 4, 2, 4}, {0x04, 0x12, 0x00, 0x00, 0x04, 0x30, 0x00, 0x01});
  struct Seed { const char* name; Bytes bytes; };
  const std::vector<Seed> seeds = {
      {"24-bit", plain},
      {"24-bit-chip-row", chipRow},
      {"32-bit", bmp({5, 3, 32})},
      {"16-bit-fields", bmp({5, 3, 16, 3})},
      {"8-bit-palette", bmp({9, 4, 8})},
      {"8-bit-short-palette", bmp({9, 4, 8, 0, 3})},
      {"4-bit", bmp({7, 3, 4})},
      {"1-bit", bmp({17, 3, 1})},
      {"rle8", rle8},
      {"rle4", rle4},
      {"top-down", bmp({6, -4, 24})},
      {"v5-header", bmp({4, 4, 32, 0, 0, 124})},
      {"os2-header", bmp({4, 4, 24, 0, 0, 12})},
      {"zero-width", bmp({0, 4, 24})},
      {"zero-height", bmp({4, 0, 24})},
      {"huge-dimensions", cut(bmp({4, 4, 24}), 80)},
      {"header-only", cut(plain, 54)},
      {"cut-in-header", cut(plain, 20)},
      {"cut-in-pixels", cut(plain, plain.size() - 9)},
      {"offset-past-end", bmp({8, 6, 24, 0, 0, 40, 100000})},
      {"bad-bpp-7", bmp({4, 4, 7})},
      {"palette-count-huge", bmp({4, 4, 8, 0, 0x40000000})},
      {"rle8-run-past-row", bmp({4, 2, 8, 1, 4}, {0xFF, 0x01, 0x00, 0x02, 0x7F, 0x7F, 0x00, 0x01})},
      {"not-a-bitmap", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"empty", {}},
  };
  for (const Seed& s : seeds) {
    Bytes b = s.bytes;
    if (std::string(s.name) == "huge-dimensions") {
      // 60000 x 60000 at 24 bits, with almost no pixels behind the header.
      for (int i = 0; i < 4; ++i) b[18 + i] = b[22 + i] = static_cast<std::uint8_t>(60000u >> (8 * i));
    }
    write(dir / "picture" / (std::string(s.name) + ".bmp"), b);
  }
  std::printf("wrote %zu stage and %zu picture seeds into %s\n", malformedStages().size(), seeds.size(),
              dir.c_str());
  return 0;
}
