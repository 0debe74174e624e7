/*
 * Checks the keys' names, the timeline that scripts which keys are held when, and the sources that
 * answer isDown. Timeline text becomes entries of a time and a mask with one bit per key; maskAt
 * looks a time up, and TimelineKeys does so at the application's virtual time. The clock and the
 * current key source are shared by the whole process, so a test that changes them resets them
 * before it ends.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Application.h"
#include "platform/input/Keys.h"

namespace {
// A key's bit in a mask, by its place in the enum. Key::Count must not exceed the 32 bits of an
// unsigned, as a larger shift is undefined.
unsigned bit(Key k) { return 1u << static_cast<unsigned>(k); }

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
  // Walks the enum's values from 0 up to Count, so a key added before Count is tested without a
  // change here.
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i) {
    Key k = static_cast<Key>(i), back{};
    ASSERT_TRUE(keyFromName(keyName(k), back)) << keyName(k);
    EXPECT_EQ(back, k);
  }
  Key k;
  EXPECT_FALSE(keyFromName("left", k)) << "names are case-sensitive";
  EXPECT_FALSE(keyFromName("", k));
}

TEST(KeyTimelineParse, ReadsEntriesCommentsAndBlankLines) {
  KeyTimeline t;
  std::string error;
  // "0 -" is an entry too, one with no keys, so five entries remain once the comment and the blank
  // line are dropped. The padding and the carriage return around the 250 line must not become part
  // of a key's name.
  ASSERT_TRUE(t.parse("# start the stage\n"
                      "0 -\n"
                      "\n"
                      "100 Z\n"
                      "  250   Left+Up+Shift  \r\n"
                      "250 Escape\n"
                      "400 -\n",
                      error))
      << error;
  ASSERT_EQ(t.entries().size(), 5u);
  // Entry 2 is the first of the two at 250. It stays in the list although maskAt(250) answers with
  // the later one.
  EXPECT_EQ(t.entries()[2].mask, bit(Key::Left) | bit(Key::Up) | bit(Key::Shift));
  // Before the first entry nothing is held; an entry holds from its own time on.
  EXPECT_EQ(t.maskAt(-1), 0u);
  EXPECT_EQ(t.maskAt(99), 0u);
  EXPECT_EQ(t.maskAt(100), bit(Key::Z));
  EXPECT_EQ(t.maskAt(249), bit(Key::Z));
  // Two entries at one time: the later line wins.
  EXPECT_EQ(t.maskAt(250), bit(Key::Escape));
  EXPECT_EQ(t.maskAt(400), 0u);
  // The last entry has no end, so its mask holds for all later times.
  EXPECT_EQ(t.maskAt(1000000), 0u);
}

TEST(KeyTimelineParse, EmptyTextHoldsNothing) {
  KeyTimeline t;
  std::string error;
  ASSERT_TRUE(t.parse("", error));
  EXPECT_TRUE(t.entries().empty());
  EXPECT_EQ(t.maskAt(0), 0u);
}

struct BadTimeline {
  const char* text;
  const char* lineMention;
};

class KeyTimelineMalformed : public ::testing::TestWithParam<BadTimeline> {};

TEST_P(KeyTimelineMalformed, FailsWithOneLineNamingTheLine) {
  KeyTimeline t;
  std::string error;
  // Gives the timeline one entry first, so that the size check at the end can tell a kept timeline
  // from a cleared one.
  ASSERT_TRUE(t.parse("0 Z\n", error));
  EXPECT_FALSE(t.parse(GetParam().text, error));
  EXPECT_NE(error.find(GetParam().lineMention), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // A failed parse keeps what was there before.
  EXPECT_EQ(t.entries().size(), 1u);
}

// Comments and blank lines count towards the line number, as the third case shows. Times may
// repeat but not go back, and a time too large for 64 bits is an error, not a wrapped number.
INSTANTIATE_TEST_SUITE_P(Cases, KeyTimelineMalformed,
                         ::testing::Values(BadTimeline{"0 Z\n100 Jump\n", "line 2"},
                                           BadTimeline{"100 Z\n50 X\n", "line 2"},
                                           BadTimeline{"# c\n\nabc Z\n", "line 3"},
                                           BadTimeline{"-5 Z\n", "line 1"},
                                           BadTimeline{"100\n", "line 1"},
                                           BadTimeline{"100 Z+\n", "line 1"},
                                           BadTimeline{"100 +Z\n", "line 1"},
                                           BadTimeline{"100 Z X\n", "line 1"},
                                           BadTimeline{"100 z\n", "line 1"},
                                           BadTimeline{"99999999999999999999999 Z\n", "line 1"}));

TEST(KeyTimelineFile, MissingFileFailsWithItsName) {
  KeyTimeline t;
  std::string error;
  EXPECT_FALSE(t.loadFile("/nonexistent/keys.txt", error));
  EXPECT_NE(error.find("/nonexistent/keys.txt"), std::string::npos);
}

TEST(KeyTimelineFile, LoadsFromDisk) {
  std::string path = ::testing::TempDir() + "platform_keys.txt";
  std::ofstream(path) << "0 Right\n50 -\n";
  KeyTimeline t;
  std::string error;
  ASSERT_TRUE(t.loadFile(path, error)) << error;
  EXPECT_EQ(t.maskAt(10), bit(Key::Right));
}

// The scripted keys follow the application's virtual clock.
TEST(TimelineKeysSource, ReadsTheTimelineAtVirtualNow) {
  Application.setClock(TApplication::Clock::Virtual);
  KeyTimeline t;
  std::string error;
  ASSERT_TRUE(t.parse("100 F9+Space\n200 -\n", error));
  TimelineKeys keys(t);
  // Needs the clock to stand before 100, where no entry holds yet.
  EXPECT_FALSE(keys.isDown(Key::F9));
  Application.advanceTo(100);
  EXPECT_TRUE(keys.isDown(Key::F9));
  EXPECT_TRUE(keys.isDown(Key::Space));
  EXPECT_FALSE(keys.isDown(Key::Z));
  Application.advanceTo(200);
  EXPECT_FALSE(keys.isDown(Key::Space));
  // Takes virtual time back from 200, so that later tests do not inherit it.
  Application.resetClock();
}

TEST(CurrentKeys, DefaultHoldsNothingAndNullRestoresIt) {
  ManualKeys manual;
  manual.set(Key::Down, true);
  setCurrentKeys(&manual);
  EXPECT_TRUE(currentKeys().isDown(Key::Down));
  // manual is a local handed over by pointer, so it must be replaced as the current source before
  // the test returns.
  setCurrentKeys(nullptr);
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
    EXPECT_FALSE(currentKeys().isDown(static_cast<Key>(i)));
}

// Without a focused game window, the real keyboard reports nothing held.
TEST(KeyboardSource, UnfocusedReadsAllReleased) {
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
    EXPECT_FALSE(keyboardKeys().isDown(static_cast<Key>(i)));
}
}  // namespace

