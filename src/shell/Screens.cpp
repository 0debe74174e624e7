// The screens around play, driven by the screen timer.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shell/FitText.h"
#include "shell/KeyNames.h"
#include "shell/TitleScreens.h"
#include "game/actors/OfficeLady.h"
#include "game/graphics/KLoadBitmap.h"
#include "game/graphics/StatusBar.h"
#include "platform/files/FileBytes.h"
#include "platform/files/GamePath.h"
#include "platform/input/Keys.h"
#include "platform/sound/Sound.h"
#include "platform/text/Printable.h"
#include "platform/window/MessageBox.h"
#include "shell/BackGroundForm.h"
#include "shell/FirstFrame.h"
#include "shell/MainForm.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"
#include "stagefile/StageCheck.h"
#include "stagefile/StageData.h"

namespace {
constexpr TColor BandColor = 0x633F0C;
const char* const ErrorCaption = "Pimbrook  エラー";
const char* const OpenErrorText =
    "ファイルオープンエラーが発生しました。";
const char* const ReadErrorText =
    "ファイル読み込みエラーが発生しました。";
const char* const GothicFont = "ＭＳ ゴシック";
}  // namespace

void TMainForm::Timer2Timer() {
  switch (State) {
    case ssTitle:
      if (titleScreens_->poll(currentKeys())) break;  // help, options or the quit question
      theInput.poll(currentKeys());
      if (theInput.command == icAction) {
        StageNumber = startFloor_ - 1;
        beginRun();
        StartStage();
        StopMusic();
      } else if (!settings_.offeredSets.empty() && (theInput.newlyPressed() == icLeft || theInput.newlyPressed() == icRight)) {
        chooseOfferedSet(theInput.command == icRight ? 1 : -1);
      } else if (offersFloors() && (theInput.newlyPressed() == icUp || theInput.newlyPressed() == icDown)) {
        chooseStartFloor(theInput.command == icUp ? 1 : -1);
      } else if (theInput.command == icBackdrop) {
        toggleBackdrop();
      }
      break;
    case ssIntro:
      WaitIntro();
      break;
    case ssStageClear:
      if (TallyStage()) {
        if (StageNumber == lastStage())
          ShowEnding();
        else
          StartStage();
      }
      break;
    case ssEnding:
      if (TallyFinal()) ShowTitle();
      break;
    case ssGameOver:
      if (TallyFinal()) ShowContinueMenu();
      break;
    case ssContinue:
      HandleContinueMenu();
      break;
  }
}

void TMainForm::ShowTitle() {
  StopMusic();
  CarriedScore = 0;
  stageSkipped_ = false;
  TickCount = 0;
  StageNumber = 0;
  titleScreens_->reset();
  startFloor_ = 1;  // a start at another floor is chosen anew each time
  drawTitle();
  State = ssTitle;
  showImage(Image2, true);
  Timer2.setInterval(80);
  Timer2.setEnabled(true);
  updateWindow();  // the title is on screen before the tune's first play loads the synthesiser
  StartMusic();
}

// The stage cannot be played: say so, then the window closes and the program ends.
void TMainForm::stageError(const char* text, const std::string& detail) {
  showMessageBox(text, ErrorCaption, detail);
  stageFailed_ = true;
  Close();
}

namespace {
// The stage's name as a message may quote it: a file name's control bytes could drive the
// terminal the game was started from.
std::string quotedName(const StageRead& read) { return printable(read.name, 4096); }

// The line under the game's own words: which file, and why.
std::string openProblem(const StageRead& read) {
  return "cannot open the stage file " + quotedName(read) + (read.why.empty() ? "" : ": " + read.why);
}

// A stage the game cannot start names every rule it breaks, in the stage file library's words
// (those of the editor and the stage tool); empty when it can be played.
std::string readProblem(const StageRead& read, const std::optional<stage::StageData>& stage,
                        const std::string& layout) {
  if (read.cut) return "cannot read the stage file " + quotedName(read) + ": it is larger than " +
                       std::to_string(stage::kMaxFileBytes) + " bytes";
  if (!stage) return "cannot read the stage file " + quotedName(read) + ": " + stage::fileLayoutBroken(layout);
  if (!read.mustKeepRules) return "";
  const std::string broken = stage::describeAll(stage::checkStage(*stage));
  return broken.empty() ? "" : "cannot play the stage file " + quotedName(read) + ": " + broken;
}
}  // namespace

void TMainForm::StartStage() {
  StageNumber += 1;
  TickCount = 0;
  theActorMap.clear();
  const StageRead read = settings_.stages.read(StageNumber);
  if (!read.opened) {
    stageError(OpenErrorText, openProblem(read));
    return;
  }
  std::string layout;
  const std::optional<stage::StageData> stage = read.cut ? std::nullopt : stage::fromBytes(read.bytes, &layout);
  if (const std::string problem = readProblem(read, stage, layout); !problem.empty()) {
    stageError(ReadErrorText, problem);
    return;
  }
  if (loadStage(*stage, theImageManager) != StageLoad::Ok) {
    // The data folder's own stages are not checked: one the world cannot build names its rules.
    const std::string broken = stage::describeAll(stage::checkStage(*stage));
    stageError(ReadErrorText, "cannot play the stage file " + quotedName(read) + ": " +
                                  (broken.empty() ? "the game cannot build it" : broken));
    return;
  }
  if (settings_.floorReached && !settings_.stages.isSet()) {
    settings_.floorReached(StageNumber);
    floorsOpen_ = std::max(floorsOpen_, StageNumber);
  }
  run_.floor = StageNumber;
  drawStageGround(*BackgroundBitmap);
  theActorList.player->score = CarriedScore;
  theInput.reset();
  showImage(Image1, true);
  composeFirstFrame();
  showImage(Image2, false);
  State = ssIntro;
  Timer2.setInterval(100);
  ScreenCount = 0;
}

void drawStageGround(TBitmap& ground) {
  theStageMap.drawTiles(&ground);
  TCanvas& bg = ground.canvas();
  // The band is filled after the tiles, so it covers whatever they drew in rows 388 to 431.
  bg.brushColor = BandColor;
  bg.fillRect({0, 388, 512, 432});
}

// The first frame draws the items over the actors; play draws them the other way round.
void drawFirstFrame(TBitmap& frame, const TBitmap& ground, ZelkStatusBar& statusBar) {
  // Copying the whole ground wipes the previous contents of the frame, so nothing drawn earlier
  // shows through.
  frame.canvas().copyRect({0, 0, 512, 432}, ground.canvas(), {0, 0, 512, 432});
  theActorList.drawAll(&frame);
  theItemMap.tick(&frame);
  statusBar.draw(&frame, theActorList.player, 0);
}

void TMainForm::composeFirstFrame() {
  drawFirstFrame(*FrameBitmap, *BackgroundBitmap, *StatusBar);
  Image1.canvas().draw(0, 0, *FrameBitmap);
  invalidate();
}

// Runs once per screen tick and ends on the action command or on the fiftieth tick. ScreenCount
// starts at 0, so the chime at 8 sounds on the ninth tick if the player has not skipped ahead by
// then.
bool TMainForm::WaitIntro() {
  if (ScreenCount == 8) playEffect(".\\wav\\Chime.wav");
  theInput.poll(currentKeys());
  if (theInput.command != icAction) {
    ScreenCount += 1;
    if (ScreenCount < 50) return false;
  }
  stopEffects();
  // From here Timer1 runs play and Timer2 rests until the stage is cleared, the ending comes or
  // the game is over.
  Timer1.setEnabled(true);
  Timer2.setEnabled(false);
  StartMusic();
  return true;
}

void TMainForm::ClearStage() {
  countClearedStage();
  stopEffects();
  Timer1.setEnabled(false);
  StopMusic();
  Timer2.setInterval(4500);
  Timer2.setEnabled(true);
  State = ssStageClear;
  playEffect(".\\wav\\stClear.wav");
}

void TMainForm::ShowEnding() {
  Timer1.setEnabled(false);
  StopMusic();
  Image2.loadPicture(".\\bmp\\Ending.bmp");
  invalidate();
  showImage(Image2, true);
  // Holds the ending picture alone for one long interval. TallyFinal then writes its lines onto
  // this same Image2.
  Timer2.setInterval(6000);
  Timer2.setEnabled(true);
  State = ssEnding;
  playEffect(".\\wav\\ending.wav");
}

void TMainForm::ShowGameOver() {
  Image2.loadPicture(".\\bmp\\GameOver.bmp");
  invalidate();
  showImage(Image2, true);
  CarriedScore = theActorList.player->score;
  run_.playTicks += TickCount;
  Timer1.setEnabled(false);
  StopMusic();
  showImage(Image1, false);
  State = ssGameOver;
  Timer2.setInterval(1000);
  Timer2.setEnabled(true);
}

void TMainForm::ShowContinueMenu() {
  CarriedScore = 0;
  stageSkipped_ = false;  // a continued run's score starts again from nothing
  TickCount = 0;
  Image2.loadPicture(".\\bmp\\GameOver.bmp");
  invalidate();
  showImage(Image2, true);
  State = ssContinue;
  Timer2.setInterval(80);
  Timer2.setEnabled(true);
  MenuSelection = 0;
  MenuFont = std::make_unique<KLoadBitmap>(".\\bmp\\select_font.bmp", 200, 24);
  menuPresses_.ignoreHeldKeys();
  drawContinueHint();
  DrawContinueMenu();
}

// Under the menu, its keys as they are set now.
void TMainForm::drawContinueHint() {
  TCanvas& c = Image2.canvas();
  c.brushColor = clBlack;
  c.font.name = GothicFont;
  c.font.height = 16;
  c.font.color = clSilver;
  std::string hint = keyText(Key::Up) + " " + keyText(Key::Down) + ": move   " + eitherKey(Key::Z, Key::Space) +
                     " or " + keyText(Key::Return) + ": choose";
  int y = 356;
  // Long key names: the small letters (6 pixels a column) in the same strip, then an ellipsis.
  if (columnsOf(hint) > 63) {
    c.font.height = 12;
    hint = shortened(hint, 84);
    y = 358;
  }
  const int columnWidth = c.font.height / 2;
  c.textOut(std::max(4, 256 - columnsOf(hint) * columnWidth / 2), y, hint);
}

void TMainForm::DrawContinueMenu() {
  for (int i = 0; i < 3; ++i) {
    // The first argument picks the highlighted or the plain look, the second the choice. The three
    // rows land at y 240, 273 and 306, and each move redraws all of them, so the old highlight
    // goes away.
    TBitmap* cell = MenuFont->cutCell(i == MenuSelection ? 1 : 0, i);
    Image2.canvas().draw(156, 240 + 33 * i, *cell);
  }
  invalidate();
}

void TMainForm::HandleContinueMenu() {
  theInput.poll(currentKeys());
  menuPresses_.poll(currentKeys());
  if (theInput.actionReleased() || menuPresses_.pressed(Key::Return)) {
    playEffect(".\\wav\\DECIDE.WAV");
    switch (MenuSelection) {
      case 0:
        StageNumber -= 1;
        beginRun();  // a run of its own, from this floor with no score
        StartStage();
        break;
      case 1:
        ShowTitle();
        break;
      default:
        if (settings_.mayEndItself)
          Close();
        else
          ShowTitle();
        break;
    }
    MenuFont.reset();
    return;
  }
  switch (theInput.newlyPressed()) {
    case icDown:
      playEffect(".\\wav\\SELECT.WAV");
      MenuSelection = (MenuSelection + 1) % 3;
      DrawContinueMenu();
      break;
    case icUp:
      playEffect(".\\wav\\SELECT.WAV");
      MenuSelection -= 1;
      if (MenuSelection < 0) MenuSelection = 2;
      DrawContinueMenu();
      break;
    default:
      break;
  }
}
