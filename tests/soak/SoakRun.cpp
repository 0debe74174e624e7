/*
 * Builds a random key timeline from a seed and plays it through the real main form in virtual
 * time, with a headless window. runSoak parses the timeline it has just made, installs it as the
 * current keys, starts the chosen stage and lets the application loop run. The checking happens in
 * the form's afterPlayTick callback, which looks at the world first and the shown picture second,
 * and ends the run at the first fault. World, clock and current keys are shared state, so runs
 * must follow one another, not overlap.
 */
#include "SoakRun.h"

#include <memory>
#include <random>

#include "InvariantChecker.h"
#include "platform/Application.h"
#include "platform/input/Keys.h"
#include "platform/picture/PictureMirror.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "shell/BackGroundForm.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

std::string randomKeyTimeline(std::uint32_t seed, std::int64_t runMs) {
  // Every draw comes from this one generator in sequence, so adding, removing or reordering a draw
  // changes the timeline of existing seeds.
  std::mt19937 rng(seed ^ 0x5eed1234u);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const char* arrows[] = {"Left", "Right", "Up", "Down"};
  const char* any[] = {"Left", "Right", "Up", "Down", "X", "Z", "Space", "Shift", "F9"};

  std::string text = "# soak seed " + std::to_string(seed) + "\n";
  std::int64_t t = 0;
  while (t < runMs) {
    std::string keys;
    double r = std::uniform_real_distribution<double>(0, 1)(rng);
    // The bounds are cumulative: r = 0.80 passes 0.79 and lands in the F9 band, 4% of entries,
    // while each Escape band gets 0.6%.
    if (r < 0.30) keys = arrows[pick(4)];
    else if (r < 0.45) keys = chance(0.7) ? "Z" : "Space";
    else if (r < 0.55) keys = std::string(arrows[pick(4)]) + (chance(0.5) ? "+Z" : "+Space");
    else if (r < 0.70) keys = "-";
    else if (r < 0.76) keys = chance(0.5) ? "Shift" : std::string("Shift+") + arrows[pick(4)];
    else if (r < 0.79) keys = "X";
    else if (r < 0.83) keys = chance(0.7) ? "F9" : "F9+Left";
    else if (r < 0.836) keys = "Escape";
    else if (r < 0.842) keys = "Shift+Escape";
    else {
      // One to three keys drawn independently, so a key can repeat, as in "Z+Z".
      int n = 1 + pick(3);
      for (int i = 0; i < n; ++i) keys += std::string(i ? "+" : "") + any[pick(9)];
    }
    // Holds of every length: a tap within one tick, a walk of a few cells, a long charge.
    std::int64_t hold;
    double h = std::uniform_real_distribution<double>(0, 1)(rng);
    // Holds are 10..299, 300..1499 or 1500..5999 ms; none is zero, so t advances and the loop
    // ends.
    if (h < 0.35) hold = 10 + pick(290);
    else if (h < 0.80) hold = 300 + pick(1200);
    else hold = 1500 + pick(4500);
    text += std::to_string(t) + " " + keys + "\n";
    t += hold;
  }
  return text;
}

namespace {
// While play goes on, the frame is composed on the picture shown, and the window redraws only
// what its change log names. A copy kept up to date from that log alone must stay equal to it,
// so a write on the picture that was not noted shows up here.
class ShownFrameCheck {
 public:
  ShownFrameCheck() { noted_.keepChangeLog(); }
  std::string operator()(const TMainForm& form) {
    const TBitmap& shown = form.Image1.Picture;
    // Comes before the early return, so the copy is also updated on a tick that skips the
    // comparison.
    mirror_.update(noted_, shown);
    if (!form.Timer1.enabled()) return {};  // the stage ended on this tick: another screen follows
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (noted_.pixelAt(x, y) != shown.pixelAt(x, y))
          return "the picture shown has a write its log does not name at " + std::to_string(x) + "," + std::to_string(y);
    return {};
  }

 private:
  TBitmap noted_;
  PictureMirror mirror_{PictureMirror::Rows::wholeAreas};
};
}  // namespace

SoakResult runSoak(const SoakSettings& settings) {
  SoakResult result;
  result.keys = randomKeyTimeline(settings.seed, settings.runMs);
  KeyTimeline timeline;
  std::string error;
  if (!timeline.parse(result.keys, error)) {
    result.failure = "the soak's own key timeline does not parse: " + error;
    return result;
  }

  resetWorld();
  clearLastMessage();
  setMessageBoxHeadless(true);
  Application.setClock(TApplication::Clock::Virtual);
  std::unique_ptr<GameWindow> window(openHeadlessWindow(512, 432));
  TimelineKeys keys(timeline);
  setCurrentKeys(&keys);
  {
    FormSettings formSettings;
    formSettings.seed = settings.seed;
    TMainForm form(window.get(), formSettings);
    TBackGroundForm backGround(window.get());
    form.setBackGroundForm(&backGround);
    // No stage has this number, so the first play tick counts as a start; after that only a change
    // of number does.
    int lastStage = -1;
    ShownFrameCheck checkShownFrame;
    form.beforeTimerEvent = [&] { result.endMs = Application.now(); };
    form.afterPlayTick = [&] {
      ++result.playTicks;
      if (form.StageNumber >= 1 && form.StageNumber <= 8) ++result.ticksPerStage[form.StageNumber];
      if (form.StageNumber != lastStage) {
        lastStage = form.StageNumber;
        ++result.stagesStarted;
      }
      // Later ticks still count, but the first fault stays the one reported.
      if (!result.failure.empty()) return;
      std::string fault = checkWorld();
      if (fault.empty()) fault = checkShownFrame(form);
      if (fault.empty()) return;
      result.failure = fault;
      result.failureTick = TickCount;
      result.failureMs = Application.now();
      Application.terminate();
    };
    Application.resetClock();
    form.StageNumber = settings.stage - 1;
    form.StartStage();
    if (!form.closed()) form.StopMusic();  // the intro is silent
    form.updateWindow();
    if (!form.closed()) Application.run(settings.runMs);
    result.windowClosed = form.closed();
    // The callbacks refer to lastStage and checkShownFrame, which are destroyed before form, so
    // they are dropped first.
    form.beforeTimerEvent = nullptr;
    form.afterPlayTick = nullptr;
  }
  // keys is a local, so the current keys must not point to it after the return.
  setCurrentKeys(nullptr);
  resetWorld();
  return result;
}
