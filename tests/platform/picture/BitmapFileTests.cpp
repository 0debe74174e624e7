/*
 * Feeds the bitmap reader good, damaged and shortened files, and checks the PNG files the writer
 * makes. bmp24 builds a valid bitmap in memory; the tests load it from disk, cut it short or
 * overwrite fields at fixed byte offsets, expecting a PlatformError for bad data. Those offsets
 * follow the layout bmp24 writes, so the two must change together. Saved PNG files are checked
 * byte by byte at their fixed places and then decoded to compare the pixels. The data folder is
 * shared by the process, so tests that move it set it back to the current folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Error.h"
#include "platform/files/GamePath.h"
#include "platform/picture/Bitmap.h"
#include "support/PngDecode.h"

namespace {
// Low byte first, the order of all numbers in a bitmap file. Bits above the lowest 16 are dropped.
void put16(std::vector<unsigned char>& v, unsigned x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
// The low half goes first, so 54 is written as the bytes 36 00 00 00 in hex.
void put32(std::vector<unsigned char>& v, std::uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// A 24-bit bottom-up Windows bitmap, written here byte by byte. pixels are 0x00RRGGBB,
// top row first.
std::vector<unsigned char> bmp24(int w, int h, const std::vector<Pixel>& pixels) {
  // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in 12, and 5
  // pixels take 15 and are stored in 16.
  int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> v = {'B', 'M'};
  // 54 is the 14-byte file header plus the 40-byte info header. A 3 by 2 picture comes to 54 + 12
  // * 2 = 78 bytes.
  put32(v, 54 + stride * h);
  put32(v, 0);
  put32(v, 54);
  put32(v, 40);
  put32(v, w);
  // A positive height says that the bottom row is stored first, which is why the loop below counts
  // y down.
  put32(v, h);
  put16(v, 1);
  put16(v, 24);
  put32(v, 0);
  put32(v, stride * h);
  put32(v, 2835);
  put32(v, 2835);
  put32(v, 0);
  put32(v, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      Pixel p = pixels[y * w + x];
      // Blue, green, red is the file's order, the reverse of how the Pixel value reads.
      v.push_back(p & 0xFF);
      v.push_back((p >> 8) & 0xFF);
      v.push_back((p >> 16) & 0xFF);
    }
    for (int pad = w * 3; pad < stride; ++pad) v.push_back(0);
  }
  return v;
}

// All six colours differ, and 0x123456 has three different channels, so swapped channels, flipped
// rows or mirrored columns would show.
const std::vector<Pixel> ThreeByTwo = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0x123456, 0xFFFFFF};

TEST(BitmapLoad, DecodesAGoodFileFromTheDataFolder) {
  std::string folder = ::testing::TempDir() + "platform_data";
  std::string mkdir = "mkdir -p '" + folder + "/bmp'";
  ASSERT_EQ(std::system(mkdir.c_str()), 0);
  auto bytes = bmp24(3, 2, ThreeByTwo);
  std::ofstream(folder + "/bmp/Probe.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  setDataFolder(folder);
  TBitmap b;
  // The backslashes and the leading dot must be turned into a path under the data folder, here
  // bmp/Probe.bmp.
  b.loadFromFile(".\\bmp\\Probe.bmp");
  ASSERT_EQ(b.width(), 3);
  ASSERT_EQ(b.height(), 2);
  // i runs along the rows: i = 4 is column 1 of row 1, which is 0x123456.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b.pixelAt(i % 3, i / 3), ThreeByTwo[i]) << i;
  // The file name's case is kept: a differently cased name is another file.
  EXPECT_THROW(b.loadFromFile(".\\bmp\\probe.bmp"), PlatformError);
  setDataFolder(".");
}

TEST(BitmapLoad, MissingFileNamesTheFile) {
  setDataFolder("/nonexistent");
  TBitmap b;
  try {
    b.loadFromFile(".\\bmp\\Title.bmp");
    // FAIL records the failure and returns from the test without throwing, so the catch below does
    // not swallow it.
    FAIL() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/bmp/Title.bmp"), std::string::npos) << e.what();
  }
  setDataFolder(".");
}

// spoil changes a fresh copy of the good bitmap in place, so the cases do not affect one another.
struct Garble {
  const char* what;
  std::function<void(std::vector<unsigned char>&)> spoil;
};

class BitmapGarbled : public ::testing::TestWithParam<Garble> {};

// Broken data must give an error naming the file, never a crash or a huge allocation.
TEST_P(BitmapGarbled, GivesPlatformErrorNamingTheData) {
  auto bytes = bmp24(3, 2, ThreeByTwo);
  GetParam().spoil(bytes);
  TBitmap b;
  try {
    b.loadFromMemory(bytes.data(), bytes.size(), "Broken.bmp");
    FAIL() << GetParam().what << ": no error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.bmp"), std::string::npos) << e.what();
  }
}

// Overwrites four bytes, low byte first, without growing the vector, so at + 3 must lie inside it.
void set32(std::vector<unsigned char>& v, size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = (x >> (8 * i)) & 0xFF;
}

// The offsets are those of bmp24's fields: 10 the start of the pixels, 14 the info header's size,
// 18 the width, 22 the height and 28 the bit depth. Cutting at 58 leaves both headers whole but
// only 4 of the 24 pixel bytes. The height 0x80000000 is the lowest signed 32-bit number, which
// has no positive counterpart, so a reader that negates heights for top-down pictures must reject
// it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapGarbled,
    ::testing::Values(Garble{"empty", [](auto& v) { v.clear(); }},
                      Garble{"header only", [](auto& v) { v.resize(20); }},
                      Garble{"truncated pixels", [](auto& v) { v.resize(58); }},
                      Garble{"wrong magic", [](auto& v) { v[0] = 'P'; }},
                      Garble{"giant width", [](auto& v) { set32(v, 18, 0x7FFFFFFF); }},
                      Garble{"giant height", [](auto& v) { set32(v, 22, 0x80000000u); }},
                      Garble{"zero width", [](auto& v) { set32(v, 18, 0); }},
                      Garble{"bad depth", [](auto& v) { v[28] = 7; }},
                      Garble{"data offset past the end", [](auto& v) { set32(v, 10, 100000); }},
                      Garble{"header size past the end", [](auto& v) { set32(v, 14, 100000); }},
                      Garble{"text", [](auto& v) {
                        const char* words = "this is not a picture at all, just words";
                        v.assign(words, words + std::strlen(words));
                      }}));

// Every prefix and a run of flipped bytes: none may crash, each either loads or throws.
TEST(BitmapFuzzLike, TruncationsAndFlipsNeverCrash) {
  auto good = bmp24(5, 3, std::vector<Pixel>(15, 0x808080));
  // Runs from no bytes up to and including the whole file, 54 + 16 * 3 = 102 bytes.
  for (size_t n = 0; n <= good.size(); ++n) {
    TBitmap b;
    try {
      b.loadFromMemory(good.data(), n, "prefix");
    } catch (const PlatformError&) {
    }
  }
  // Covers the 54 header bytes, one at a time. 0x80 and 0xFF set the top bit, which makes a signed
  // field negative when they land in its last byte.
  for (size_t i = 0; i < 54; ++i) {
    for (unsigned char value : {0x00, 0xFF, 0x80}) {
      auto bad = good;
      bad[i] = value;
      TBitmap b;
      try {
        b.loadFromMemory(bad.data(), bad.size(), "flipped");
      } catch (const PlatformError&) {
      }
    }
  }
  // Getting here is the result: loading and PlatformError are both accepted, while any other
  // exception would fail the test.
  SUCCEED();
}

TEST(BitmapLoad, NullDataIsAnError) {
  TBitmap b;
  // The size of 100 would be enough for both headers, so it gives no reason of its own to refuse
  // the data.
  EXPECT_THROW(b.loadFromMemory(nullptr, 100, "nothing"), PlatformError);
}

std::uint32_t be32(const std::vector<unsigned char>& v, size_t at) {
  // PNG numbers have the high byte first. The first byte is made unsigned before the shift because
  // 0x80 or more moved up by 24 does not fit in an int.
  return (static_cast<std::uint32_t>(v[at]) << 24) | (v[at + 1] << 16) | (v[at + 2] << 8) | v[at + 3];
}

// A file that cannot be opened comes back empty, so check the size before indexing into the
// result.
std::vector<unsigned char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SaveToPng, WritesSignatureHeaderAndTheSamePixels) {
  TBitmap b(3, 2);
  for (int i = 0; i < 6; ++i) b.setPixel(i % 3, i / 3, ThreeByTwo[i]);
  std::string path = ::testing::TempDir() + "platform_probe.png";
  ASSERT_TRUE(b.saveToPng(path));
  std::vector<unsigned char> v = fileBytes(path);
  // The signature takes 8 bytes, the IHDR chunk 25 (length 4, type 4, data 13, checksum 4) and an
  // empty IEND chunk 12. Having more than that keeps the fixed offsets below inside the data.
  ASSERT_GT(v.size(), 8u + 25 + 12);
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(v.data(), signature, 8), 0);
  EXPECT_EQ(be32(v, 8), 13u);
  EXPECT_EQ(std::memcmp(v.data() + 12, "IHDR", 4), 0);
  EXPECT_EQ(be32(v, 16), 3u);
  EXPECT_EQ(be32(v, 20), 2u);
  EXPECT_EQ(v[24], 8);  // bit depth
  EXPECT_EQ(v[25], 2);  // truecolour
  // The IHDR checksum of this exact header, worked out independently.
  EXPECT_EQ(be32(v, 29), 0x1216F14Du) << "IHDR CRC";
  // 33 is where IHDR ends, 8 + 25, and the 4 skips the next chunk's length, so IDAT must follow
  // with nothing in between.
  EXPECT_EQ(std::memcmp(v.data() + 33 + 4, "IDAT", 4), 0);
  EXPECT_EQ(std::memcmp(v.data() + v.size() - 8, "IEND", 4), 0);
  // IEND carries no data, so its checksum is the same in every PNG file.
  EXPECT_EQ(be32(v, v.size() - 4), 0xAE426082u) << "IEND CRC";
  DecodedPng png = decodePng(v);
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.pixels.size(), 6u);
  // The decoder returns pixels with an opaque alpha byte on top, which the bitmap's own values
  // lack.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(png.pixels[static_cast<size_t>(i)], 0xFF000000u | ThreeByTwo[static_cast<size_t>(i)]) << i;
}

// Pictures whose rows favour each filter in turn (flat, ramps across and down, noise), large
// enough for several deflate blocks: every pixel comes back, and flat pictures shrink.
TEST(SaveToPng, CompressesAndKeepsEveryPixel) {
  // at gives the colour of each pixel, and small says whether the file must shrink. The noise is
  // exempt, as it has little repetition to compress.
  struct Case { const char* name; Pixel (*at)(int x, int y); bool small; };
  const Case cases[] = {
      {"flat", [](int, int) -> Pixel { return 0x336699; }, true},
      {"ramp across", [](int x, int) -> Pixel { return static_cast<Pixel>(x * 0x010203) & 0xFFFFFF; }, true},
      {"ramp down", [](int, int y) -> Pixel { return static_cast<Pixel>(y * 0x030201) & 0xFFFFFF; }, true},
      {"tiles", [](int x, int y) -> Pixel { return ((x / 32 + y / 24) % 2) ? 0xC0C0C0 : 0x202020; }, true},
      {"noise", [](int x, int y) -> Pixel { return static_cast<Pixel>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF; }, false},
  };
  for (const Case& c : cases) {
    TBitmap b(512, 432);
    for (int y = 0; y < 432; ++y)
      for (int x = 0; x < 512; ++x) b.setPixel(x, y, c.at(x, y));
    std::string path = ::testing::TempDir() + "platform_compress.png";
    ASSERT_TRUE(b.saveToPng(path)) << c.name;
    std::vector<unsigned char> v = fileBytes(path);
    if (c.small) {
      // The raw pixels take 512 * 432 * 3 = 663552 bytes, so the limit is about 3 percent of that.
      EXPECT_LT(v.size(), 20000u) << c.name;
    }
    DecodedPng png = decodePng(v);
    ASSERT_EQ(png.error, "") << c.name;
    ASSERT_EQ(png.width, 512);
    ASSERT_EQ(png.height, 432);
    // Counted first and checked once, so that a broken filter gives one message and not up to
    // 221184.
    size_t wrong = 0;
    for (int y = 0; y < 432; ++y)
      for (int x = 0; x < 512; ++x)
        if (png.pixels[static_cast<size_t>(y) * 512 + x] != (0xFF000000u | b.pixelAt(x, y))) ++wrong;
    EXPECT_EQ(wrong, 0u) << c.name;
  }
}

TEST(SaveToPng, FailsForEmptyPictureOrBadPath) {
  TBitmap empty;
  // A PNG picture cannot have a width or height of zero, so there is nothing valid to write.
  EXPECT_FALSE(empty.saveToPng(::testing::TempDir() + "platform_empty.png"));
  TBitmap b(1, 1);
  std::string why;
  EXPECT_FALSE(b.saveToPng("/nonexistent/dir/x.png", &why));
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
  // On Linux /dev/full opens normally and then refuses every write for lack of space. So small a
  // picture may sit in a buffer until it is flushed, so errors from the flush or close must be
  // reported as well.
  EXPECT_FALSE(b.saveToPng("/dev/full", &why));
  EXPECT_NE(why.find("No space"), std::string::npos) << why;
}
}  // namespace
