#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "BmpWriter.h"
#include "ChipSheets.h"
#include "DataFolder.h"
#include "PngWriter.h"

namespace {

const std::string kAssets = std::string(PIMBROOK_SOURCE_DIR) + "/assets";

std::uint32_t le(const art::Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

TEST(BmpWriter, WritesA24BitBottomUpBitmapWithPaddedRows) {
  art::Image img(3, 2, 0x000000);
  img.set(0, 0, 0x112233);  // top-left
  img.set(2, 1, 0xAABBCC);  // bottom-right
  art::Bytes b = art::encodeBmp(img);
  const std::size_t row = 12;  // 3 pixels × 3 bytes, padded to 12
  ASSERT_EQ(b.size(), 54 + 2 * row);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le(b, 2, 4), b.size());
  EXPECT_EQ(le(b, 10, 4), 54u);  // pixel data offset
  EXPECT_EQ(le(b, 14, 4), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(le(b, 18, 4), 3u);
  EXPECT_EQ(le(b, 22, 4), 2u);   // positive height: bottom-up
  EXPECT_EQ(le(b, 26, 2), 1u);
  EXPECT_EQ(le(b, 28, 2), 24u);
  EXPECT_EQ(le(b, 30, 4), 0u);   // uncompressed
  // First stored row is the bottom one, pixels as blue, green, red.
  EXPECT_EQ(b[54 + 6], 0xCC);
  EXPECT_EQ(b[54 + 7], 0xBB);
  EXPECT_EQ(b[54 + 8], 0xAA);
  EXPECT_EQ(b[54 + 9], 0);  // padding
  EXPECT_EQ(b[54 + row + 0], 0x33);
  EXPECT_EQ(b[54 + row + 2], 0x11);
}

TEST(PngWriter, ChunksAreWellFormed) {
  art::Image img(70, 1000, 0x123456);  // rows enough for several deflate blocks
  art::Bytes b = art::encodePng(img);
  ASSERT_GT(b.size(), 8u);
  EXPECT_EQ(b[1], 'P');
  std::size_t at = 8;
  std::vector<std::string> types;
  while (at < b.size()) {
    std::uint32_t len = static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    types.emplace_back(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
    at += 12 + len;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

class ChipArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lists_ = new std::vector<art::ChipList>(art::buildChipLists(kAssets + "/art/cast.txt")); }
  static void TearDownTestSuite() { delete lists_; }
  static const art::ChipList& list(int n) { return (*lists_)[static_cast<std::size_t>(n)]; }
  static std::vector<art::ChipList>* lists_;
};
std::vector<art::ChipList>* ChipArt::lists_ = nullptr;

bool same(const art::Image& a, const art::Image& b) { return a.pixels() == b.pixels(); }

TEST_F(ChipArt, EveryListHasItsChipCountAndPlace) {
  struct Expect {
    int list, chips, sheet, firstRow;
  };
  const Expect table[] = {{0, 64, 1, 0},  {1, 8, 2, 0},   {2, 48, 2, 1},  {3, 16, 1, 4},
                          {4, 16, 1, 13}, {5, 4, 2, 13},  {6, 16, 2, 6},  {7, 40, 1, 5},
                          {8, 29, 1, 8},  {9, 36, 1, 10}, {10, 16, 2, 8}, {11, 12, 2, 4},
                          {12, 4, 2, 5},  {13, 16, 1, 14}, {14, 4, 2, 7}, {15, 16, 1, 15}};
  for (const Expect& e : table) {
    const art::ChipList& l = list(e.list);
    EXPECT_EQ(l.list, e.list);
    EXPECT_EQ(static_cast<int>(l.chips.size()), e.chips) << l.name;
    EXPECT_EQ(l.sheet, e.sheet) << l.name;
    EXPECT_EQ(l.firstRow, e.firstRow) << l.name;
    for (const art::Image& c : l.chips) {
      EXPECT_EQ(c.width(), 32);
      EXPECT_EQ(c.height(), 48);
    }
  }
}

TEST_F(ChipArt, SheetsPutEachChipWhereTheImageManagerCutsIt) {
  art::Image s1 = art::composeSheet(*lists_, 1), s2 = art::composeSheet(*lists_, 2);
  EXPECT_EQ(s1.width(), 512);
  EXPECT_EQ(s1.height(), 768);
  EXPECT_EQ(s2.width(), 512);
  EXPECT_EQ(s2.height(), 672);
  // GhostMan chip 37 is on chip row 5 + 2, column 5.
  EXPECT_TRUE(same(s1.crop(5 * 32, 7 * 48, 32, 48), list(7).chips[37]));
  // MachoMan chip 28 is the 13th chip of row 9.
  EXPECT_TRUE(same(s1.crop(12 * 32, 9 * 48, 32, 48), list(8).chips[28]));
  // Paper frame 3 on row 13 of the second sheet.
  EXPECT_TRUE(same(s2.crop(3 * 32, 13 * 48, 32, 48), list(5).chips[3]));
}

TEST_F(ChipArt, FloorsLieInTheLowerHalfOnly) {
  for (const art::Image& c : list(1).chips)
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 32; ++x) {
        if (y < 24) {
          ASSERT_EQ(c.at(x, y), art::kMagenta) << "upper half must be transparent";
        } else {
          ASSERT_NE(c.at(x, y), art::kMagenta) << "ground must cover the lower half";
        }
      }
}

TEST_F(ChipArt, CharactersStandWithHeadAboveAndFeetBelowTheMiddle) {
  for (int l : {0, 3, 4, 7, 8, 9, 13, 15})
    for (int f = 0; f < 4; ++f) {
      const art::Image& c = list(l).chips[static_cast<std::size_t>(f * 4)];
      int top = 48, bottom = -1;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
          if (c.at(x, y) != art::kMagenta) top = std::min(top, y), bottom = std::max(bottom, y);
      EXPECT_LT(top, 14) << list(l).name << " facing " << f;
      EXPECT_GE(bottom, 40) << list(l).name << " facing " << f;
    }
}

TEST_F(ChipArt, EveryAnimationFrameDiffersFromTheNext) {
  // Walking cycles of every character: standing, then three walking frames.
  for (int l : {0, 3, 4, 7, 8, 9, 13, 15})
    for (int f = 0; f < 4; ++f)
      for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(same(list(l).chips[static_cast<std::size_t>(f * 4 + k)], list(l).chips[static_cast<std::size_t>(f * 4 + (k + 1) % 4)]))
            << list(l).name << " facing " << f << " frame " << k;
  // Items animate in groups of four.
  for (int l : {5, 6, 10, 11, 12, 14})
    for (std::size_t i = 0; i < list(l).chips.size(); ++i) {
      std::size_t next = i / 4 * 4 + (i + 1) % 4;
      EXPECT_FALSE(same(list(l).chips[i], list(l).chips[next])) << list(l).name << " chip " << i;
    }
  // The collapse loop, MachoMan's held guard and the four facings differ too.
  for (std::size_t i = 44; i < 48; ++i) EXPECT_FALSE(same(list(0).chips[i], list(0).chips[44 + (i - 43) % 4]));
  for (std::size_t i = 23; i < 29; ++i) EXPECT_FALSE(same(list(8).chips[i], list(8).chips[23 + (i - 22) % 6]));
}

const int kCharacterLists[] = {0, 3, 4, 7, 8, 9, 13, 15};

int opaqueCount(const art::Image& c, int fromRow = 0) {
  int n = 0;
  for (int y = fromRow; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.at(x, y) != art::kMagenta;
  return n;
}

int topRow(const art::Image& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != art::kMagenta) return y;
  return c.height();
}

bool sameRows(const art::Image& a, const art::Image& b, int fromRow) {
  for (int y = fromRow; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

TEST_F(ChipArt, NoCharacterPixelIsNearlyTheTransparentMagenta) {
  // A pinkish near-magenta pixel would show as a fringe where the key colour was meant.
  for (int l : kCharacterLists)
    for (std::size_t i = 0; i < list(l).chips.size(); ++i) {
      const art::Image& c = list(l).chips[i];
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) {
          art::Rgb p = c.at(x, y);
          if (p == art::kMagenta) continue;
          int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
          ASSERT_FALSE(r > 0xC0 && b > 0xC0 && g < 0x60) << list(l).name << " chip " << i << " at " << x << "," << y;
        }
    }
}

TEST_F(ChipArt, FrontAndBackWalksMoveTheLegsNotOnlyTheArms) {
  // Below the hem (row 36 down) every walking frame differs from the next, standing included.
  for (int l : kCharacterLists) {
    if (l == 4) continue;  // the doll only wobbles on its stand
    for (int f : {1, 3})
      for (int k = 0; k < 4; ++k) {
        const art::Image& a = list(l).chips[static_cast<std::size_t>(f * 4 + k)];
        const art::Image& b = list(l).chips[static_cast<std::size_t>(f * 4 + (k + 1) % 4)];
        EXPECT_FALSE(sameRows(a, b, 36)) << list(l).name << " facing " << f << " frame " << k;
      }
  }
}

TEST_F(ChipArt, HalfwayTurnsAreDiagonalViewsOfTheirOwn) {
  const auto& chips = list(0).chips;
  // Right-down and down-left are one front diagonal, mirrored; left-up and up-right one back diagonal.
  EXPECT_TRUE(same(chips[32], chips[33].mirrored()));
  EXPECT_TRUE(same(chips[35], chips[34].mirrored()));
  EXPECT_FALSE(same(chips[32], chips[35]));
  for (std::size_t t = 32; t < 36; ++t)
    for (std::size_t f = 0; f < 4; ++f) {
      EXPECT_FALSE(same(chips[t], chips[f * 4])) << "turn " << t << " is just standing view " << f;
      EXPECT_FALSE(same(chips[t], chips[f * 4].mirrored())) << "turn " << t << " is a mirrored standing view " << f;
    }
}

TEST_F(ChipArt, TheCollapseSinksToTheFloorAndLiesThere) {
  const auto& chips = list(0).chips;
  for (std::size_t i = 36; i < 43; ++i) EXPECT_LT(topRow(chips[i]), topRow(chips[i + 1])) << "frame " << i;
  // Once down, the body lies in the lower half (only the circling stars rise above it).
  for (std::size_t i = 43; i < 48; ++i) EXPECT_GT(opaqueCount(chips[i], 24), 6 * opaqueCount(chips[i]) / 10) << i;
}

TEST_F(ChipArt, ChargingGlowGrowsWithPower) {
  for (std::size_t f = 0; f < 4; ++f)
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_LT(opaqueCount(list(0).chips[48 + f * 4 + k]), opaqueCount(list(0).chips[48 + f * 4 + k + 1]))
          << "facing " << f << " power step " << k;
}

TEST_F(ChipArt, DashesAndRushesRideLowerThanTheWalk) {
  // The head of a dash (player 16..31) and of a rush (Otubone 16..31) is lower than standing.
  for (int l : {0, 9})
    for (std::size_t f = 0; f < 4; ++f)
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_GT(topRow(list(l).chips[16 + f * 4 + k]), topRow(list(l).chips[f * 4])) << list(l).name << " " << f << " " << k;
}

TEST_F(ChipArt, ObstaclesAreDistinct) {
  const auto& chips = list(2).chips;
  for (std::size_t i = 0; i < chips.size(); ++i)
    for (std::size_t j = i + 1; j < chips.size(); ++j) EXPECT_FALSE(same(chips[i], chips[j])) << i << " and " << j;
}

TEST_F(ChipArt, WallsWithNothingBehindThemRiseOnlyALowRim) {
  // Row 14 stands behind the bottom wall, and a cell behind an inner wall likewise: a wall with
  // no wall to its north keeps its upper half clear but for a rim at the foot, so a character
  // there shows nearly whole and an item there shows at all. A wall joined north fills its chip
  // (the top row, joined to the edge of the grid, fills the top band of the screen).
  const auto& chips = list(2).chips;
  for (std::size_t mask = 0; mask < 16; ++mask) {
    const art::Image& c = chips[mask];
    EXPECT_EQ(opaqueCount(c, 24), 32 * 24) << "wall " << mask << ": the lower half is its footprint";
    if (mask & 1) {
      EXPECT_EQ(opaqueCount(c), 32 * 48) << "wall " << mask;
    } else {
      EXPECT_GE(topRow(c), 18) << "wall " << mask << " hides more than the feet of whoever stands behind it";
      EXPECT_LE(topRow(c), 22) << "wall " << mask << " shows no rim";
    }
  }
  // Windows, the door and the clock stand in the top row: no gap of black above them.
  for (std::size_t top : {31, 32, 46, 47}) EXPECT_EQ(opaqueCount(chips[top]), 32 * 48) << "obstacle " << top;
}

TEST_F(ChipArt, FlamesAndPuffsAreNeverCutByTheFrame) {
  // The colours of the fire ball and of the steam and dust puffs: none of them may lie on the
  // outermost pixels of a cast chip, where the frame would cut the drawing flat.
  const art::Rgb effects[] = {0xC82810, 0xF07818, 0xFFE060, 0xF0A030,   // flame
                              0xE8E4DC, 0xA8A49C, 0xF4F4F4, 0xB0B0B8};  // dust, steam
  auto isEffect = [&](art::Rgb p) { return std::find(std::begin(effects), std::end(effects), p) != std::end(effects); };
  for (int l : kCharacterLists)
    for (std::size_t i = 0; i < list(l).chips.size(); ++i) {
      const art::Image& c = list(l).chips[i];
      for (int x = 0; x < 32; ++x) {
        EXPECT_FALSE(isEffect(c.at(x, 0))) << list(l).name << " chip " << i << " top, x " << x;
        EXPECT_FALSE(isEffect(c.at(x, 47))) << list(l).name << " chip " << i << " bottom, x " << x;
      }
      for (int y = 0; y < 48; ++y) {
        EXPECT_FALSE(isEffect(c.at(0, y))) << list(l).name << " chip " << i << " left, y " << y;
        EXPECT_FALSE(isEffect(c.at(31, y))) << list(l).name << " chip " << i << " right, y " << y;
      }
    }
}

std::map<std::string, std::string> folderContents(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[std::filesystem::relative(e.path(), root).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

TEST(DataFolder, HoldsEveryFileAndTwoRunsGiveTheSameBytes) {
  namespace fs = std::filesystem;
  fs::path base = fs::temp_directory_path() / "assetgen-determinism";
  fs::remove_all(base);
  art::buildDataFolder({kAssets, (base / "a").string(), ""});
  art::buildDataFolder({kAssets, (base / "b").string(), ""});
  auto a = folderContents(base / "a"), b = folderContents(base / "b");
  const char* expected[] = {"bmp/ZelkChips1.bmp", "bmp/ZelkChips2.bmp", "bmp/Title.bmp", "bmp/StageClear.bmp",
                            "bmp/GameOver.bmp", "bmp/Ending.bmp", "bmp/select_font.bmp", "bmp/spot.bmp",
                            "bmp/heart.bmp", "bmp/TimeFont.bmp", "wav/Chime.wav", "wav/SELECT.WAV",
                            "wav/DECIDE.WAV", "wav/stClear.wav", "wav/ending.wav", "wav/scoreUP.wav",
                            "wav/ItemSet.wav", "wav/ItemGet.wav", "wav/ItemGet2.wav", "wav/crush.wav",
                            "wav/crush2.wav", "wav/OL_scream.wav", "wav/gameover.wav", "mid/bgm.mid",
                            "dat/ZelkMap01.dat", "dat/ZelkMap08.dat", "icons/pimbrook-48.png",
                            "icons/pimbrook-256.png"};
  for (const char* name : expected) EXPECT_TRUE(a.count(name)) << name;
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) EXPECT_TRUE(b.count(name) && b[name] == bytes) << name << " differs between runs";
  fs::remove_all(base);
}

}  // namespace
