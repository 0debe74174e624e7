/*
 * Checks the byte stream as a reader of memory, as a reader of a file and as a collector of
 * written bytes. In both reading modes atEnd() only looks ahead, and a read succeeds only if all
 * the bytes asked for are there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "game/world/StageStream.h"

TEST(StageStream, MemoryReadsExactlyAndAtEndConsumesNothing) {
  StageStream s({0x01, 0xFF, 0x03});
  EXPECT_TRUE(s.isOpen());
  std::uint8_t b[2] = {};
  EXPECT_FALSE(s.atEnd());
  // Asked twice, because a look ahead that used up a byte would spoil the read below.
  EXPECT_FALSE(s.atEnd());
  ASSERT_TRUE(s.read(b, 2));
  EXPECT_EQ(b[0], 0x01);
  EXPECT_EQ(b[1], 0xFF);  // a byte 0xFF is data, not the end
  EXPECT_FALSE(s.atEnd());
  EXPECT_FALSE(s.read(b, 2));  // only one byte left
  EXPECT_TRUE(s.atEnd());
}

TEST(StageStream, FileReadsAndReportsTheEnd) {
  // The process id keeps test runs at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("stagestream-" + std::to_string(::getpid()));
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputc(0xFF, f);
    std::fputc(0x10, f);
    std::fputc(0x20, f);
    std::fclose(f);
  }
  StageStream s;
  EXPECT_FALSE(s.isOpen());
  ASSERT_TRUE(s.open(path.string()));
  std::uint8_t b[2] = {};
  EXPECT_FALSE(s.atEnd());
  ASSERT_TRUE(s.read(b, 1));
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_FALSE(s.atEnd());
  ASSERT_TRUE(s.read(b, 2));
  EXPECT_EQ(b[1], 0x20);
  // True right after the last byte, without a failed read first.
  EXPECT_TRUE(s.atEnd());
  EXPECT_FALSE(s.read(b, 1));
  s.close();
  EXPECT_FALSE(s.isOpen());
  std::filesystem::remove(path);
  EXPECT_FALSE(s.open(path.string()));
}

TEST(StageStream, WritesAreCollected) {
  StageStream s;
  std::uint8_t a[] = {1, 2}, b[] = {3};
  s.write(a, 2);
  s.write(b, 1);
  EXPECT_EQ(s.written(), (std::vector<std::uint8_t>{1, 2, 3}));
}
