// A play screenshot through the real program: a valid, compressed PNG of the whole picture.
// (That its pixels are the picture's exactly is SaveToPng.CompressesAndKeepsEveryPixel.)
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/PngDecode.h"

namespace {
TEST(Screenshot, APlayPictureIsAValidPngWellUnder100KB) {
  std::string folder = freshFolder("screenshot");
  std::string shot = folder + "/shot.png";
  ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage", "1", "--seed", "5", "--run-ms", "9000",
                                       "--screenshot", shot});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_NE(run.dump.find("\"timer1\": true"), std::string::npos) << "a picture of play\n" << run.dump.substr(0, 200);
  std::ifstream in(shot, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("play screenshot: %zu bytes\n", bytes.size());
  EXPECT_LT(bytes.size(), 100u * 1024);
  DecodedPng png = decodePng(bytes);
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 512);
  EXPECT_EQ(png.height, 432);
  std::set<std::uint32_t> colours(png.pixels.begin(), png.pixels.end());
  EXPECT_GT(colours.size(), 16u) << "the stage, its people and the status bar";
}
}  // namespace
