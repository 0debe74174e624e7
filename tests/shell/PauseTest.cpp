// Pausing play in the test process: no tick while paused, the sign on the shown picture only,
// the picture as it was once play goes on, Escape to the title, the focus rule.
#include <gtest/gtest.h>

#include <utility>

#include "FormFixture.h"
#include "platform/input/KeyRecorder.h"
#include "shell/TitleScreens.h"
#include "game/world/World.h"

namespace {
constexpr TRect Sign{96, 158, 416, 234};

// Play starts at 5000 ms (stage 1 from the title's first entry); tick k falls at 5000 + 50k.
void startPlay(TMainForm& form) {
  form.StartStage();
  Application.advanceTo(5000);
}

bool sameInside(const TBitmap& a, const TBitmap& b, const TRect& r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) return false;
  return true;
}

std::vector<Pixel> copyOf(const TBitmap& b) { return {b.pixels(), b.pixels() + b.width() * b.height()}; }
}  // namespace

TEST_F(FormTest, PauseKeyStopsPlayShowsTheSignAndResumesOneIntervalLater) {
  startPlay(*form);
  runTo(5100);
  ASSERT_EQ(TickCount, 2);
  std::vector<Pixel> shownBefore = copyOf(form->Image1.Picture);
  keys.set(Key::P, true);
  runTo(5150);  // the tick that sees P does not run
  EXPECT_TRUE(form->paused());
  EXPECT_EQ(TickCount, 2);
  EXPECT_FALSE(form->Timer1.enabled());
  runTo(9000);
  EXPECT_EQ(TickCount, 2) << "no tick while paused, P still held";

  // The sign is on the shown picture, and what the window shows; the frame never has it.
  EXPECT_FALSE(sameInside(form->Image1.Picture, *form->FrameBitmap, Sign));
  EXPECT_EQ(form->Image1.Picture.pixelAt(Sign.left, Sign.top), pixelFromColor(clSilver));
  ASSERT_NE(window->lastFrame(), nullptr);
  EXPECT_TRUE(sameInside(*window->lastFrame(), form->Image1.Picture, {0, 0, 512, 432}));

  keys.set(Key::P, false);
  runTo(9050);
  EXPECT_TRUE(form->paused()) << "letting go does not resume";
  keys.set(Key::P, true);
  runTo(9300);  // the pause's own poll sees the press; play waits for the key to be let go
  EXPECT_TRUE(form->paused());
  keys.set(Key::P, false);
  runTo(9350);
  EXPECT_FALSE(form->paused());
  EXPECT_EQ(copyOf(form->Image1.Picture), shownBefore) << "the sign came off without a trace";
  EXPECT_EQ(TickCount, 2);
  runTo(9400);
  EXPECT_EQ(TickCount, 3);
  runTo(10400);
  EXPECT_EQ(TickCount, 23);
}

TEST_F(FormTest, EscapeWhilePausedLeavesToTheTitle) {
  startPlay(*form);
  keys.set(Key::P, true);
  runTo(5050);
  ASSERT_TRUE(form->paused());
  keys.set(Key::P, false);
  keys.set(Key::Escape, true);
  runTo(5100);
  EXPECT_FALSE(form->paused());
  EXPECT_EQ(form->State, ssTitle);
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_TRUE(form->Timer2.enabled());
  EXPECT_FALSE(form->Image1.Visible);
}

TEST_F(FormTest, PauseHoldsTheMusicWhereItIs) {
  startPlay(*form);
  form->StartMusic();  // the tune of play
  runTo(5100);
  keys.set(Key::P, true);
  runTo(5150);
  ASSERT_TRUE(form->paused());
  EXPECT_TRUE(form->MediaPlayer1.isPaused());
  EXPECT_TRUE(form->MediaPlayer1.isPlaying());
  keys.set(Key::P, false);
  runTo(5300);
  keys.set(Key::P, true);
  runTo(5350);
  keys.set(Key::P, false);
  runTo(5400);
  EXPECT_FALSE(form->paused());
  EXPECT_FALSE(form->MediaPlayer1.isPaused());
}

namespace {
// A window whose focus the test sets.
class FocusWindow : public GameWindow {
 public:
  void present(const TBitmap&) override {}
  void setBackdropVisible(bool visible) override { backdrop_ = visible; }
  bool backdropVisible() const override { return backdrop_; }
  bool isOpen() const override { return true; }
  void close() override { Application.terminate(); }
  bool hasFocus() const override { return focus; }
  bool focus = true;

 private:
  bool backdrop_ = true;
};
}  // namespace

// The focus rule pauses with the same sign, and is noted as presses of P, so the recording of
// the run pauses and resumes its replay at the same ticks.
TEST_F(FormTest, FocusLossPausesAndIsRecordedAsThePauseKey) {
  form.reset();
  FocusWindow focusWindow;
  KeyRecorder recorder(keys);
  setCurrentKeys(&recorder);
  form = std::make_unique<TMainForm>(&focusWindow, FormSettings{1, StageSource(), true});
  Application.resetClock();
  startPlay(*form);
  runTo(5100);
  focusWindow.focus = false;
  runTo(5150);
  EXPECT_TRUE(form->paused());
  EXPECT_EQ(form->Image1.Picture.pixelAt(Sign.left, Sign.top), pixelFromColor(clSilver));
  runTo(6000);
  EXPECT_TRUE(form->paused());
  focusWindow.focus = true;
  runTo(6050);
  EXPECT_TRUE(form->paused()) << "the noted press: play goes on at the next poll";
  runTo(6100);
  EXPECT_FALSE(form->paused());
  runTo(6150);
  form.reset();
  setCurrentKeys(&keys);
  EXPECT_EQ(recorder.text(""), "5150 P\n5200 -\n6050 P\n6100 -\n");
}

namespace {
// As the real keyboard: a press and release of the pause key between two polls reads as P
// held until a poller forgets the tap; the screens see it among their taps once.
class TappingKeys : public ManualKeys {
 public:
  bool isDown(Key key) const override { return (key == Key::P && tapped_) || ManualKeys::isDown(key); }
  void forgetTaps() override { tapped_ = false; }
  unsigned takeTaps() override { return std::exchange(taps_, 0u); }
  void tap(Key key) {
    if (key == Key::P) tapped_ = true;
    taps_ |= 1u << static_cast<unsigned>(key);
  }

 private:
  bool tapped_ = false;
  unsigned taps_ = 0;
};

// Holds `key` over one poll of the screen timer (80 ms on the title), then lets it go.
void pressFor(TappingKeys& keys, Key key, std::int64_t& now, std::int64_t step) {
  keys.set(key, true);
  Application.advanceTo(now += step);
  keys.set(key, false);
  Application.advanceTo(now += step);
}
}  // namespace

// A tap of the pause key where nothing reads it (the title) once kept it held for ever: the
// title's screens then waited for it to be let go and answered no key again.
TEST_F(FormTest, ATapOfThePauseKeyOnTheTitleLeavesItsScreensAnswering) {
  TappingKeys tapping;
  setCurrentKeys(&tapping);
  std::int64_t now = 400;
  runTo(now);
  tapping.tap(Key::P);
  runTo(now += 80);
  pressFor(tapping, Key::F1, now, 80);
  ASSERT_EQ(form->titleScreens().open(), TitleScreens::Open::Help);
  pressFor(tapping, Key::X, now, 80);  // any other key leaves the help
  ASSERT_EQ(form->titleScreens().open(), TitleScreens::Open::None);
  pressFor(tapping, Key::F1, now, 80);
  EXPECT_EQ(form->titleScreens().open(), TitleScreens::Open::Help) << "the title answers F1 again";
  pressFor(tapping, Key::X, now, 80);
  pressFor(tapping, Key::Z, now, 80);
  EXPECT_EQ(form->State, ssIntro);
  now = 5000;
  runTo(now += 200);
  EXPECT_FALSE(form->paused()) << "the tap on the title does not pause the play that follows";
  setCurrentKeys(&keys);
}

// The same while paused: a tap of P that closes the pause's help is no resume, and the pause
// key then resumes as ever.
TEST_F(FormTest, ATapOfThePauseKeyThatClosesThePausesHelpLeavesThePauseAnswering) {
  TappingKeys tapping;
  setCurrentKeys(&tapping);
  startPlay(*form);
  std::int64_t now = 5000;
  pressFor(tapping, Key::P, now, 50);
  ASSERT_TRUE(form->paused());
  pressFor(tapping, Key::F1, now, 50);
  tapping.tap(Key::P);  // closes the help
  runTo(now += 100);
  ASSERT_TRUE(form->paused());
  pressFor(tapping, Key::P, now, 50);
  EXPECT_FALSE(form->paused()) << "the pause key resumes once the help is gone";
  setCurrentKeys(&keys);
}
