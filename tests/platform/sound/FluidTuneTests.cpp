#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound/FluidTune.h"

namespace {
constexpr const char* Font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int Rate = 22050;
// 96 ticks a quarter note at the default 120 beats a minute: 192 ticks a second.
constexpr int TicksPerSecond = 192;

struct Note {
  int key, on, off;  // ticks
  int velocity = 100;
};

void putLength(std::vector<unsigned char>& v, unsigned x) {
  unsigned char bytes[4];
  int n = 0;
  do {
    bytes[n++] = x & 0x7F;
    x >>= 7;
  } while (x);
  while (n--) v.push_back(static_cast<unsigned char>(bytes[n] | (n ? 0x80 : 0)));
}

// A one-track tune on the piano; the track ends at `endTick` (or with its last note-off).
std::vector<unsigned char> tune(const std::vector<Note>& notes, int endTick = 0) {
  struct Event {
    int tick;
    unsigned char status, key, velocity;
  };
  std::vector<Event> events;
  for (const Note& n : notes) {
    events.push_back({n.on, 0x90, static_cast<unsigned char>(n.key), static_cast<unsigned char>(n.velocity)});
    events.push_back({n.off, 0x80, static_cast<unsigned char>(n.key), 64});
    endTick = std::max(endTick, n.off);
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  std::vector<unsigned char> track;
  int at = 0;
  for (const Event& e : events) {
    putLength(track, static_cast<unsigned>(e.tick - at));
    at = e.tick;
    track.insert(track.end(), {e.status, e.key, e.velocity});
  }
  putLength(track, static_cast<unsigned>(endTick - at));
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back((track.size() >> shift) & 0xFF);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Two notes with a rest between them: the end must wait for the second.
const std::vector<Note> twoNotes = {{60, 0, 24}, {67, 96, 120}};

int peakOf(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

class FluidTuneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(Font, R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
    ASSERT_TRUE(fluid.load({Font}, Rate)) << fluid.error();
  }
  void openTune(const std::vector<unsigned char>& bytes) {
    ASSERT_TRUE(fluid.open(writeFile("fluid_tune.mid", bytes))) << fluid.error();
  }
  // Renders `frames` frames in blocks of `block`; notes the frame count when the end comes.
  std::vector<int16_t> render(int frames, int channels = 2, int block = 1024) {
    std::vector<int16_t> out(size_t(frames) * size_t(channels));
    for (int at = 0; at < frames; at += block) {
      int n = std::min(block, frames - at);
      fluid.render(out.data() + size_t(at) * size_t(channels), n, channels);
      if (fluid.takeEnded()) {
        ++ends;
        endFrame = at + n;
      }
    }
    return out;
  }
  FluidTune fluid;
  int ends = 0;
  int endFrame = -1;
};

TEST_F(FluidTuneTest, PlaysSoundThatNeverClips) {
  // A loud chord: the gain must leave room for more than one note at full velocity.
  openTune(tune({{48, 0, 96, 127}, {55, 0, 96, 127}, {60, 0, 96, 127}, {64, 0, 96, 127}, {67, 0, 96, 127}}));
  ASSERT_TRUE(fluid.start());
  std::vector<int16_t> s = render(Rate);
  int peak = peakOf(s);
  EXPECT_GT(peak, 3000) << "hardly any sound";
  EXPECT_LT(peak, 32767) << "the chord reaches full scale";
}

TEST(FluidTuneShipped, TheGamesTuneIsLoudAndNeverClips) {
  std::string path = std::string(PIMBROOK_DATA_DIR) + "/mid/bgm.mid";
  if (access(Font, R_OK) != 0 || access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "no soundfont or no generated data";
  FluidTune fluid;
  ASSERT_TRUE(fluid.load({Font}, Rate)) << fluid.error();
  ASSERT_TRUE(fluid.open(path)) << fluid.error();
  ASSERT_TRUE(fluid.start());
  std::vector<int16_t> block(2048);
  int peak = 0, seconds = 0;
  for (long frames = 0; !fluid.takeEnded() && seconds < 600; frames += 1024, seconds = int(frames / Rate)) {
    fluid.render(block.data(), 1024, 2);
    peak = std::max(peak, peakOf(block));
  }
  EXPECT_LT(seconds, 600) << "the tune never ended";
  EXPECT_GT(peak, 16384) << "the tune is quiet: peak " << peak;
  EXPECT_LT(peak, 32767) << "the tune clips";
}

// The end comes once, after the last note has sounded and died away (the synthesiser's
// player lets the notes ring out and then waits a little), whatever size the blocks are.
TEST_F(FluidTuneTest, EndIsReportedOnceAfterTheLastNote) {
  const int lastOff = 120 * Rate / TicksPerSecond;
  const int secondOn = 96 * Rate / TicksPerSecond;
  for (int block : {64, 100, 1024, 4096}) {
    SCOPED_TRACE("block of " + std::to_string(block));
    ends = 0;
    endFrame = -1;
    openTune(tune(twoNotes));
    ASSERT_TRUE(fluid.start());
    std::vector<int16_t> s = render(8 * Rate, 2, block);
    int lastSound = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != 0) lastSound = int(i / 2);
    EXPECT_EQ(ends, 1);
    EXPECT_GT(peakOf(s, 2 * size_t(secondOn), 2 * size_t(lastOff)), 1000) << "the second note did not sound";
    EXPECT_GE(endFrame, lastOff) << "reported before the last note ended";
    EXPECT_GE(endFrame, lastSound) << "reported while the tune still sounds";
    EXPECT_LE(endFrame, lastSound + 3 * Rate) << "reported long after the tune fell silent";
    EXPECT_FALSE(fluid.playing());
    render(Rate, 2, block);
    EXPECT_EQ(ends, 1) << "a second report for the same playback";
  }
}

TEST_F(FluidTuneTest, StopSilencesAtOnceAndReportsNoEnd) {
  openTune(tune({{60, 0, 192}}));
  ASSERT_TRUE(fluid.start());
  EXPECT_GT(peakOf(render(Rate / 10)), 1000);
  fluid.stop();
  std::vector<int16_t> after = render(2 * Rate, 2, 512);
  EXPECT_EQ(peakOf(after), 0) << "sound after the stop";
  EXPECT_EQ(ends, 0) << "a stopped tune reported an end";
  EXPECT_FALSE(fluid.playing());
}

// Every start plays the tune from its first sample, exactly as the first time.
TEST_F(FluidTuneTest, StartPlaysFromTheBeginningAgain) {
  struct Case {
    const char* name;
    int framesBefore;  // rendered after the first start, before the next
    bool stopFirst;
  };
  const Case cases[] = {
      {"after the end", 8 * Rate, false},
      {"in the middle of the tune", Rate / 3, false},
      {"after a stop", Rate / 3, true},
      {"after an odd number of frames", 1001, false},
  };
  openTune(tune(twoNotes));
  ASSERT_TRUE(fluid.start());
  const std::vector<int16_t> veryFirst = render(Rate / 2);
  // The synthesiser's voices start from fresh state only once: the first playback after the
  // load may differ from every later one by a trace (under a hundredth of its peak).
  ASSERT_TRUE(fluid.start());
  const std::vector<int16_t> first = render(Rate / 2);
  ASSERT_GT(peakOf(first), 1000);
  ASSERT_EQ(veryFirst.size(), first.size());
  const int trace = peakOf(first) / 100;
  for (size_t i = 0; i < first.size(); ++i) ASSERT_LE(std::abs(veryFirst[i] - first[i]), trace) << "sample " << i;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fluid.start());
    ends = 0;
    render(c.framesBefore, 2, 1001);
    EXPECT_EQ(ends, c.framesBefore > 4 * Rate ? 1 : 0);
    if (c.stopFirst) fluid.stop();
    ends = 0;
    ASSERT_TRUE(fluid.start());
    EXPECT_EQ(render(Rate / 2), first);
    EXPECT_TRUE(fluid.playing());
    EXPECT_EQ(ends, 0) << "the new playback reported the old one's end";
  }
}

TEST_F(FluidTuneTest, MonoFoldsBothSidesAndExtraChannelsAreSilent) {
  openTune(tune(twoNotes));
  const int frames = Rate / 2;
  ASSERT_TRUE(fluid.start());
  render(frames);  // the first playback after the load may differ by a trace
  ASSERT_TRUE(fluid.start());
  const std::vector<int16_t> stereo = render(frames, 2, 700);
  ASSERT_GT(peakOf(stereo), 1000);
  ASSERT_TRUE(fluid.start());
  const std::vector<int16_t> mono = render(frames, 1, 700);
  ASSERT_TRUE(fluid.start());
  const std::vector<int16_t> quad = render(frames, 4, 700);
  for (int i = 0; i < frames; ++i) {
    int l = stereo[2 * i], r = stereo[2 * i + 1];
    ASSERT_LE(std::abs(mono[i] - (l + r) / 2), 1) << "frame " << i;
    ASSERT_EQ(quad[4 * i], l) << "frame " << i;
    ASSERT_EQ(quad[4 * i + 1], r) << "frame " << i;
    ASSERT_EQ(quad[4 * i + 2], 0) << "frame " << i;
    ASSERT_EQ(quad[4 * i + 3], 0) << "frame " << i;
  }
}

TEST_F(FluidTuneTest, FilesThatAreNotMidiAreTurnedAway) {
  std::vector<unsigned char> cut = tune(twoNotes);
  cut.resize(cut.size() - 5);  // the track runs past the end of the file
  std::vector<unsigned char> noTrack = tune(twoNotes);
  noTrack.resize(14);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
      {"empty", {}},
      {"a cut track", cut},
      {"a header and no track", noTrack},
      {"a wave file", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(fluid.open(writeFile("not_midi.mid", c.bytes)));
    EXPECT_FALSE(fluid.error().empty());
    EXPECT_FALSE(fluid.start()) << "started with no tune";
    std::vector<int16_t> s = render(1024);
    EXPECT_EQ(peakOf(s), 0);
  }
  EXPECT_FALSE(fluid.open(::testing::TempDir() + "no_such_tune.mid"));
  EXPECT_NE(fluid.error().find("cannot read"), std::string::npos) << fluid.error();
}

TEST(FluidTuneFonts, LoadsWhatLoadsAndFailsWithAMessageWhenNothingDoes) {
  std::string junk = writeFile("junk.sf2", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  {
    FluidTune fluid;
    EXPECT_FALSE(fluid.load({"/nonexistent/font.sf2", junk}, Rate));
    EXPECT_NE(fluid.error().find("/nonexistent/font.sf2"), std::string::npos) << fluid.error();
    EXPECT_NE(fluid.error().find(junk), std::string::npos) << fluid.error();
    EXPECT_FALSE(fluid.loaded());
    ASSERT_TRUE(fluid.open(writeFile("fonts.mid", tune(twoNotes))));
    EXPECT_FALSE(fluid.start());
    std::vector<int16_t> s(2048, 7);
    fluid.render(s.data(), 1024, 2);
    EXPECT_EQ(peakOf(s), 0) << "an unloaded synthesiser must render silence";
  }
  {
    FluidTune fluid;
    EXPECT_FALSE(fluid.load({}, Rate));
    EXPECT_FALSE(fluid.error().empty());
  }
  if (access(Font, R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  FluidTune fluid;
  EXPECT_TRUE(fluid.load({"/nonexistent/font.sf2", Font}, Rate)) << fluid.error();
}
}  // namespace

namespace {
// The tune's samples from start to end (and its ringing), rendered by a tune opened before or
// after the soundfont is loaded: before, the font is cut to the presets the tune plays.
std::vector<int16_t> wholeRender(const std::string& tune, const std::vector<std::string>& fonts, bool openFirst) {
  FluidTune fluid;
  if (openFirst) {
    EXPECT_TRUE(fluid.open(tune)) << fluid.error();
  }
  EXPECT_TRUE(fluid.load(fonts, Rate)) << fluid.error();
  if (!openFirst) {
    EXPECT_TRUE(fluid.open(tune)) << fluid.error();
  }
  EXPECT_TRUE(fluid.start());
  std::vector<int16_t> all, block(2048);
  for (int blocks = 0; blocks < 600 * Rate / 1024 && (fluid.playing() || fluid.activeVoices() > 0); ++blocks) {
    fluid.render(block.data(), 1024, 2);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}
}  // namespace

// Cutting the soundfont to the tune's presets changes nothing that is heard: the same samples
// to the last one, for the game's tune (drums on channel 9 and four chosen instruments) and for
// every General MIDI font there is.
TEST(FluidTuneShipped, ASoundfontCutToTheTuneRendersTheSameSamples) {
  std::string path = std::string(PIMBROOK_DATA_DIR) + "/mid/bgm.mid";
  if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "no generated data";
  int fonts = 0;
  for (const char* font : {Font, "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    if (access(font, R_OK) != 0) continue;
    SCOPED_TRACE(font);
    ++fonts;
    const std::vector<int16_t> whole = wholeRender(path, {font}, false), cut = wholeRender(path, {font}, true);
    ASSERT_GT(whole.size(), size_t(Rate) * 2 * 10) << "the tune lasts some tens of seconds";
    EXPECT_GT(peakOf(cut), 16384);
    ASSERT_EQ(cut.size(), whole.size());
    EXPECT_TRUE(cut == whole) << "first difference at sample "
                              << (std::mismatch(cut.begin(), cut.end(), whole.begin()).first - cut.begin());
  }
  if (fonts == 0) GTEST_SKIP() << "no soundfont";
}
