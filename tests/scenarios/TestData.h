#pragma once
// A data folder made on the spot for tests: plain-coloured pictures of the right sizes and
// small stages, so the shell runs without the generated game data.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/StageBuilder.h"

namespace testdata {

namespace fs = std::filesystem;

// A 24-bit Windows bitmap filled with one colour (0xRRGGBB).
inline void writeBmp(const fs::path& path, int width, int height, std::uint32_t rgb) {
  int rowBytes = (width * 3 + 3) & ~3;
  std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * height);
  std::vector<std::uint8_t> b(54 + dataSize, 0);
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t at = 54 + static_cast<size_t>(y) * rowBytes + x * 3;
      b[at] = rgb & 0xFF;
      b[at + 1] = (rgb >> 8) & 0xFF;
      b[at + 2] = (rgb >> 16) & 0xFF;
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

inline void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The colours of the full-window pictures, told apart in a screenshot.
constexpr std::uint32_t TitleRgb = 0x204080;
constexpr std::uint32_t StageClearRgb = 0x208040;
constexpr std::uint32_t GameOverRgb = 0x802020;
constexpr std::uint32_t EndingRgb = 0x808020;

// A closed room with the player in it: the plain stage of every number.
inline std::vector<std::uint8_t> plainStage() {
  return StageBuilder({"################",
                       "#..............#",
                       "#..............#",
                       "#......P.......#",
                       "#..............#",
                       "################"})
      .bytes();
}

inline fs::path makeDataFolder() {
  char pattern[] = "/tmp/pimbrook-data-XXXXXX";
  fs::path root = mkdtemp(pattern);
  for (const char* sub : {"bmp", "wav", "mid", "dat"}) fs::create_directories(root / sub);
  writeBmp(root / "bmp/ZelkChips1.bmp", 512, 480, 0x606060);
  writeBmp(root / "bmp/ZelkChips2.bmp", 512, 480, 0x909090);
  writeBmp(root / "bmp/Title.bmp", 512, 432, TitleRgb);
  writeBmp(root / "bmp/StageClear.bmp", 512, 432, StageClearRgb);
  writeBmp(root / "bmp/GameOver.bmp", 512, 432, GameOverRgb);
  writeBmp(root / "bmp/Ending.bmp", 512, 432, EndingRgb);
  writeBmp(root / "bmp/select_font.bmp", 400, 72, 0x404040);
  writeBmp(root / "bmp/spot.bmp", 64, 64, 0xFFFFFF);
  writeBmp(root / "bmp/heart.bmp", 16, 16, 0xFF0000);
  writeBmp(root / "bmp/TimeFont.bmp", 240, 27, 0xFFFFFF);
  std::ofstream(root / "mid/bgm.mid", std::ios::binary) << "MThd";
  for (int n = 1; n <= 8; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "dat/ZelkMap%02d.dat", n);
    writeBytes(root / name, plainStage());
  }
  return root;
}

// One data folder per test program, made on first use and removed at exit.
inline const fs::path& dataFolder() {
  struct Folder {
    fs::path path = makeDataFolder();
    ~Folder() {
      if (std::getenv("PIMBROOK_KEEP_TEST_DATA")) return;  // for looking at a failing run by hand
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static Folder folder;
  return folder.path;
}

}  // namespace testdata
