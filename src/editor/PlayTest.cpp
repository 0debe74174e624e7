#include "editor/PlayTest.h"


#include "game/actors/OfficeLady.h"
#include "platform/Application.h"
#include "platform/input/Keys.h"
#include "platform/picture/Bitmap.h"
#include "platform/window/Window.h"
#include "shell/BackGroundForm.h"
#include "shell/MainForm.h"
#include "game/world/ActorList.h"
#include "game/world/World.h"

namespace editor {
namespace {

// The game's window inside the editor's: its pictures go to the left part of the editor's
// picture, and closing it ends only the play test.
class InnerWindow : public GameWindow {
 public:
  InnerWindow(GameWindow& outer, TBitmap& picture) : outer_(outer), picture_(picture) {}
  // The game's frame overwrites just the top left of the shared picture, then the whole picture is
  // shown, so what lies outside the frame stays.
  void present(const TBitmap& frame) override {
    picture_.canvas().draw(0, 0, frame);
    outer_.present(picture_);
  }
  void setBackdropVisible(bool visible) override { outer_.setBackdropVisible(visible); }
  bool backdropVisible() const override { return outer_.backdropVisible(); }
  bool isOpen() const override { return open_ && outer_.isOpen(); }
  // Only this flag changes, so the editor's window stays open; isOpen() turns false when either
  // window closes.
  void close() override { open_ = false; }
  bool hasFocus() const override { return outer_.hasFocus(); }
  const TBitmap* lastFrame() const override { return outer_.lastFrame(); }
  bool takeScreenshotRequest() override { return outer_.takeScreenshotRequest(); }

 private:
  GameWindow& outer_;
  TBitmap& picture_;
  bool open_ = true;
};

}  // namespace

struct PlayTest::Game {
  Game(GameWindow& outer, TBitmap& picture, const FormSettings& settings)
      : window(outer, picture), form(&window, settings), backGround(&window) {
    form.setBackGroundForm(&backGround);
    // As --stage-file starts: stage 1 the edited one, the intro silent.
    form.StageNumber = 0;
    form.StartStage();
    if (!form.closed()) form.StopMusic();
    form.updateWindow();
  }
  InnerWindow window;
  TMainForm form;
  TBackGroundForm backGround;
};

PlayTest::PlayTest(GameWindow& window, TBitmap& picture, const stage::StageData& stage, std::uint32_t seed)
    : game_(std::make_unique<Game>(window, picture,
                                   FormSettings{seed, StageSource::firstInMemory({"being edited", stage::toBytes(stage)}), false})) {
  start();
}

PlayTest::PlayTest(GameWindow& window, TBitmap& picture, std::vector<NamedStage> stages, const std::string& title,
                   std::uint32_t seed)
    : wholeSet_(true) {
  FormSettings settings{seed, StageSource::set(std::move(stages)), false};
  settings.setTitle = title;
  game_ = std::make_unique<Game>(window, picture, settings);
  start();
}

void PlayTest::start() {
  // The editor's own presses (Ctrl+P, the letters of a field) are no taps of the game's keys.
  currentKeys().forgetTaps();
  // The stage's end is seen after the tick that ends it and before any later screen runs.
  game_->form.afterPlayTick = [this] { wholeSet_ ? watchSet() : watch(); };
  game_->form.beforeTimerEvent = [this] { wholeSet_ ? watchSet() : watch(); };
}

// The set goes on through its tallies and intros; it ends when the game comes to its title
// (after the ending, or the continue menu's "title"), or when the game closes itself (quit).
void PlayTest::watchSet() {
  TMainForm& form = game_->form;
  if (!result_.empty() || form.closed()) return;
  if (form.StageNumber > 0 && form.StageNumber != lastStage_) {
    lastStage_ = form.StageNumber;
    if (onStage) onStage(lastStage_);
  }
  if (theActorList.player) score_ = theActorList.player->score;
  if (form.State == ssEnding) endingSeen_ = true;
  if (form.State != ssTitle) return;
  const std::string stage = std::to_string(lastStage_), score = std::to_string(score_);
  result_ = endingSeen_ ? "Played the whole set to its ending after stage " + stage + ", score " + score + "."
                        : "Back at the title from stage " + stage + " of the set, score " + score + ".";
  form.Timer1.setEnabled(false);
  form.Timer2.setEnabled(false);
  form.StopMusic();
  Application.terminate();
}

PlayTest::~PlayTest() = default;

bool PlayTest::over() const { return !game_ || game_->form.closed() || !result_.empty(); }

void PlayTest::watch() {
  TMainForm& form = game_->form;
  if (!result_.empty() || form.closed()) return;
  if (form.State == ssIntro) {
    playTicks_ = TickCount;  // the title that Escape leads to starts its own count
    return;
  }
  if (form.State == ssStageClear || form.State == ssGameOver) playTicks_ = TickCount;
  const int seconds = static_cast<int>(playTicks_ / 20);  // a play tick is 50 ms
  const OfficeLady* player = theActorList.player;
  switch (form.State) {
    case ssStageClear:
      result_ = "Cleared in " + std::to_string(seconds) + " s " +
                (theActorList.outcome != 1             ? std::string("with Shift+Escape.")
                 : player && player->papers >= 4 ? std::string("by the four papers.")
                                                 : std::string("by the tea set."));
      break;
    case ssGameOver:
      result_ = theActorList.outcome == 2 ? "Lost after " + std::to_string(seconds) + " s."
                                          : "Lost: the time ran out after " + std::to_string(seconds) + " s.";
      break;
    default: result_ = "Left after " + std::to_string(seconds) + " s."; break;
  }
  form.Timer1.setEnabled(false);
  form.Timer2.setEnabled(false);
  form.StopMusic();
  Application.terminate();  // the editor's loop takes the play test down between events
}

}  // namespace editor
