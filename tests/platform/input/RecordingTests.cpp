// Recorded runs: the first line naming the seed and stage, the key recorder, the pause key, and
// the real clock handing every timer event its due time, so a window run replays on the virtual
// clock.
#include <gtest/gtest.h>

#include <utility>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/input/KeyMap.h"
#include "platform/input/KeyRecorder.h"
#include "platform/input/Keys.h"
#include "platform/window/SdlWindowState.h"

namespace {
unsigned bit(Key k) { return 1u << static_cast<unsigned>(k); }

TEST(RecordedStart, TheFirstLineGivesSeedAndStageAndAMalformedOneIsAnError) {
  struct Case { const char* text; bool ok; bool hasStart; std::uint32_t seed; int stage; };
  const Case cases[] = {
      {"# pimbrook seed 42 stage 3\n5000 Z\n", true, true, 42, 3},
      {"# pimbrook seed 4294967295 stage 0\r\n", true, true, 4294967295u, 0},
      {"# pimbrook seed 7 stage 8", true, true, 7, 8},
      {"# a comment first\n# pimbrook seed 42 stage 3\n", true, false, 0, 0},  // only the first line
      {"5000 Z\n# pimbrook seed 42 stage 3\n", true, false, 0, 0},
      {"# pimbrook seed 42 stage 9\n", false, false, 0, 0},
      {"# pimbrook seed -1 stage 1\n", false, false, 0, 0},
      {"# pimbrook seed 4294967296 stage 1\n", false, false, 0, 0},
      {"# pimbrook seed 42 stage 3 extra\n", false, false, 0, 0},
      {"# pimbrook seed 42\n", false, false, 0, 0},
      {"# pimbrook t\x0e nts\n", false, false, 0, 0},  // a control byte, quoted printably
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeyTimeline t;
    std::string error;
    ASSERT_EQ(t.parse(c.text, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("line 1"), std::string::npos) << error;
      for (unsigned char ch : error) EXPECT_GE(ch, 0x20) << error;
      continue;
    }
    EXPECT_EQ(t.hasRecordedStart(), c.hasStart);
    EXPECT_EQ(t.recordedSeed(), c.seed);
    EXPECT_EQ(t.recordedStage(), c.stage);
  }
  EXPECT_EQ(recordedStartLine(42, 3), "# pimbrook seed 42 stage 3");
}

TEST(KeyTimelineParse, PauseKeyIsP) {
  KeyTimeline t;
  std::string error;
  ASSERT_TRUE(t.parse("5200 P\n5250 Left+P\n", error)) << error;
  EXPECT_EQ(t.maskAt(5200), bit(Key::P));
  EXPECT_EQ(t.maskAt(5250), bit(Key::Left) | bit(Key::P));
  EXPECT_EQ(keysText(bit(Key::Left) | bit(Key::P)), "Left+P");
  EXPECT_EQ(keysText(0), "-");
}

// Polls the recorder as the game would at the given times, with the keys the source holds.
struct Poll { std::int64_t ms; unsigned held; };

TEST(KeyRecorder, WritesATimelineThatReplaysEveryPoll) {
  Application.setClock(TApplication::Clock::Virtual);
  Application.resetClock();
  ManualKeys source;
  KeyRecorder recorder(source);
  const std::vector<Poll> polls = {
      {50, 0}, {100, bit(Key::Z)}, {150, bit(Key::Z)}, {200, bit(Key::Z) | bit(Key::Left)}, {250, 0}, {300, 0},
  };
  for (const Poll& p : polls) {
    Application.advanceTo(p.ms);
    source.setMask(p.held);
    for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i) recorder.isDown(static_cast<Key>(i));
  }
  std::string text = recorder.text(recordedStartLine(9, 1));
  EXPECT_EQ(text, "# pimbrook seed 9 stage 1\n100 Z\n200 Z+Left\n250 -\n");
  KeyTimeline replay;
  std::string error;
  ASSERT_TRUE(replay.parse(text, error)) << error;
  for (const Poll& p : polls) EXPECT_EQ(replay.maskAt(p.ms), p.held) << p.ms;
}

// Every poll at one time sees what the first saw (a timeline holds one set of keys per time),
// and a noted press counts at that time only.
TEST(KeyRecorder, OneSetOfKeysPerTimeAndNotedPressesLastOnePoll) {
  Application.setClock(TApplication::Clock::Virtual);
  Application.resetClock();
  ManualKeys source;
  KeyRecorder recorder(source);
  Application.advanceTo(100);
  source.set(Key::Up, true);
  EXPECT_TRUE(recorder.isDown(Key::Up));
  source.set(Key::Up, false);
  EXPECT_TRUE(recorder.isDown(Key::Up)) << "the same time reads the same keys";
  EXPECT_FALSE(recorder.isDown(Key::P));
  recorder.notePress(Key::P);
  EXPECT_TRUE(recorder.isDown(Key::P));
  Application.advanceTo(150);
  EXPECT_FALSE(recorder.isDown(Key::P));
  EXPECT_FALSE(recorder.isDown(Key::Up));
  EXPECT_EQ(recorder.text(""), "100 Up+P\n150 -\n");
}

// A handler sees its timer's due time on the real clock too, even when it runs late; a clock
// that fell behind stands still for the gap instead of dropping ticks or running a burst.
TEST(RealClock, HandlersSeeTheirDueTimesEvenWhenLate) {
  Application.setClock(TApplication::Clock::Real);
  EXPECT_EQ(Application.now(), 0) << "the real clock stands until the loop runs";
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(Application.now(), 0);
  TTimer t;
  std::vector<std::int64_t> seen;
  t.setInterval(20);
  t.onTimer = [&] {
    seen.push_back(Application.now());
    if (seen.size() == 2) std::this_thread::sleep_for(std::chrono::milliseconds(70));  // behind
    if (seen.size() == 5) {
      t.setEnabled(false);
      Application.terminate();
    }
  };
  t.setEnabled(true);
  Application.run(5000);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{20, 40, 60, 80, 100}));
  Application.setClock(TApplication::Clock::Virtual);
}
}  // namespace

namespace {
TEST(PauseKey, IsPOrPauseAndRemappable) {
  KeyMap m = KeyMap::defaults();
  EXPECT_TRUE(m.holds(Key::P, SDL_SCANCODE_P));
  EXPECT_TRUE(m.holds(Key::P, SDL_SCANCODE_PAUSE));
  std::vector<std::string> problems = m.parse("P = Q\n");
  ASSERT_TRUE(problems.empty()) << problems[0];
  EXPECT_TRUE(m.holds(Key::P, SDL_SCANCODE_Q));
  EXPECT_FALSE(m.holds(Key::P, SDL_SCANCODE_P));
}

// A press and release between two polls counts once for the pause key, and only for it.
TEST(PauseKey, ATapBetweenPollsIsSeenUntilForgotten) {
  setKeyboardMap(KeyMap::defaults());
  setGameWindowFocused(true);
  KeySource& keyboard = keyboardKeys();
  noteKeyboardKeyDown(SDL_SCANCODE_Z);
  EXPECT_FALSE(keyboard.isDown(Key::Z)) << "other keys are read as held, as always";
  noteKeyboardKeyDown(SDL_SCANCODE_PAUSE);
  EXPECT_TRUE(keyboard.isDown(Key::P));
  EXPECT_TRUE(keyboard.isDown(Key::P)) << "seen by every read until the poller forgets it";
  keyboard.forgetTaps();
  EXPECT_FALSE(keyboard.isDown(Key::P));
  setGameWindowFocused(false);
  noteKeyboardKeyDown(SDL_SCANCODE_P);
  setGameWindowFocused(true);
  EXPECT_FALSE(keyboard.isDown(Key::P)) << "a key pressed in another window is not a tap";
  setGameWindowFocused(false);
}
}  // namespace

namespace {
// Holds what the test says and hands out the taps it was given, as the keyboard does.
class TappingKeys : public ManualKeys {
 public:
  unsigned takeTaps() override { return std::exchange(taps, 0u); }
  unsigned taps = 0;
};
}  // namespace

// A recording notes a tap of a screen key as held at that poll, so a replay sees the same; a
// tap of a key of play passes through unnoted (play never saw such taps).
TEST(KeyRecorderTaps, ScreenKeysAreNotedPlayKeysPassThrough) {
  TappingKeys keyboard;
  KeyRecorder recorder(keyboard);
  Application.setClock(TApplication::Clock::Virtual);
  Application.resetClock();
  Application.advanceTo(100);
  keyboard.taps = bit(Key::F1) | bit(Key::Z) | KeySource::OtherKeyTap;
  const unsigned passed = recorder.takeTaps();
  EXPECT_EQ(passed, bit(Key::Z) | KeySource::OtherKeyTap);
  EXPECT_TRUE(recorder.isDown(Key::F1));
  EXPECT_FALSE(recorder.isDown(Key::Z));
  EXPECT_EQ(recorder.text(""), "100 F1\n");
}
