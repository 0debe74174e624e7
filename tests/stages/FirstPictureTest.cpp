// Every stage as its first play tick shows it: the whole play field is covered (no black shows
// through a chip), and whoever stands in row 14, in front of the bottom wall, is seen.
#include <gtest/gtest.h>

#include "support/PngDecode.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StageRun.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstPlayTickMs = 5050;
constexpr int kStatusBandTop = 408;
constexpr std::uint32_t kMagenta = 0xFF00FF;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // row by row, 0xRRGGBB
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's screenshots, through the tests' PNG reader.
Picture readScreenshot(const fs::path& path) {
  DecodedPng png = decodePng(fileBytes(path));
  Picture p;
  if (!png.error.empty()) return p;
  p.width = png.width;
  p.height = png.height;
  for (std::uint32_t argb : png.pixels) p.rgb.push_back(argb & 0xFFFFFF);
  return p;
}

// The first sheet of chips as the game loads it: a 24-bit bottom-up BMP.
Picture readChipSheet() {
  std::vector<std::uint8_t> b = fileBytes(fs::path(PIMBROOK_DATA_DIR) / "bmp" / "ZelkChips1.bmp");
  Picture p;
  if (b.size() < 54) return p;
  auto le32 = [&](std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24; };
  std::size_t offset = le32(10);
  p.width = static_cast<int>(le32(18));
  p.height = static_cast<int>(le32(22));
  std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4;
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = &b[offset + static_cast<std::size_t>(p.height - 1 - y) * stride + static_cast<std::size_t>(x) * 3];
      p.rgb[static_cast<std::size_t>(y) * p.width + x] = std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
    }
  return p;
}

struct Shot {
  Picture picture;
  std::vector<Json> trace;
};

Shot firstPlayTick(int stage) {
  char pattern[] = "/tmp/pimbrook-picture-XXXXXX";
  fs::path scratch = mkdtemp(pattern);
  stagerun::Play play;
  play.stage = stage;
  play.runMs = kFirstPlayTickMs;
  play.screenshot = (scratch / "shot.png").string();
  Shot s;
  s.trace = stagerun::playStage(play);
  s.picture = readScreenshot(play.screenshot);
  fs::remove_all(scratch);
  return s;
}

class FirstPicture : public ::testing::TestWithParam<int> {};

TEST_P(FirstPicture, NoBlackShowsThroughThePlayField) {
  Shot s = firstPlayTick(GetParam());
  ASSERT_EQ(s.picture.width, 512);
  ASSERT_EQ(s.picture.height, 432);
  // A lone black pixel may be a drawn outline; black two by two is a hole between chips.
  int holes = 0, firstX = -1, firstY = -1;
  for (int y = 0; y + 1 < kStatusBandTop; ++y)
    for (int x = 0; x + 1 < 512; ++x)
      if (s.picture.at(x, y) == 0 && s.picture.at(x + 1, y) == 0 && s.picture.at(x, y + 1) == 0 &&
          s.picture.at(x + 1, y + 1) == 0) {
        if (holes++ == 0) firstX = x, firstY = y;
      }
  EXPECT_EQ(holes, 0) << "stage " << GetParam() << ": black shows first at (" << firstX << "," << firstY << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryStage, FirstPicture, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "Stage" + std::to_string(p.param); });

// The archive's player starts in row 14, right in front of the bottom wall: the wall's rim may
// cover her feet, but most of her lower half (body and legs) must show as her chip draws it.
TEST(FirstPicture, ThePlayerInRow14ShowsMostOfHerLowerHalf) {
  Shot s = firstPlayTick(4);
  ASSERT_FALSE(s.trace.empty());
  const Json& player = s.trace.back()["player"];
  ASSERT_EQ(player["cellY"].asInt(), 14);
  Picture sheet = readChipSheet();
  ASSERT_EQ(sheet.width, 512);
  int chip = player["chip"].asInt();  // the player's list starts the first sheet, 16 chips a row
  int sx = chip % 16 * 32, sy = chip / 16 * 48, px = player["pixelX"].asInt(), py = player["pixelY"].asInt();
  int drawn = 0, shown = 0;
  for (int y = 24; y < 48; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint32_t c = sheet.at(sx + x, sy + y);
      if (c == kMagenta) continue;
      ++drawn;
      shown += s.picture.at(px + x, py + y) == c;
    }
  ASSERT_GT(drawn, 0);
  EXPECT_GE(shown * 100 / drawn, 70) << shown << " of the " << drawn << " pixels of her lower half show";
}

}  // namespace
