// One play tick: compose the frame on the picture shown, then look at the keys and at the
// stage's outcome.
#include "game/actors/OfficeLady.h"
#include "game/graphics/StatusBar.h"
#include "platform/input/Keys.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

namespace {
constexpr std::int32_t TimeLimitTicks = 30000;  // 25 minutes of play
}

// After the last life only the player is seen, in a spot of light; the keys are not read.
void TMainForm::spotLightFrame(TBitmap& frame) {
  OfficeLady* player = theActorList.player;
  const TRect source{0, 0, 64, 64};
  const TRect target{player->pixelX - 16, player->pixelY, player->pixelX + 48, player->pixelY + 64};
  TCanvas& canvas = frame.canvas();
  canvas.brushColor = clBlack;
  canvas.fillRect(frameRect_);
  canvas.copyRect(target, SpotBitmap->canvas(), source);
  player->ticked = false;
  player->tick(&frame);
}

void TMainForm::Timer1Timer() {
  TickCount += 1;
  if (!frameRectSet_) {
    frameRect_ = {0, 0, Image1.Width, Image1.Height};
    frameRectSet_ = true;
  }
  OfficeLady* player = theActorList.player;
  const bool spotLight = player->life <= 0;
  // The ground with everything on it, redrawn only where the drawing differs from the last
  // tick's, straight on the picture shown. A tick that may count as a cleared stage (Shift+
  // Escape, seen by the poll below) is composed aside: its frame is never shown, and the
  // picture of the tick before stays on screen through the stage-clear wait.
  const bool mayClear = !spotLight && currentKeys().isDown(Key::Escape) && currentKeys().isDown(Key::Shift);
  TBitmap& frame = mayClear ? *FrameBitmap : Image1.Picture;
  composer_.begin(frame, *BackgroundBitmap);
  if (spotLight) {
    spotLightFrame(frame);
  } else {
    theItemMap.tick(&frame);
    theInput.poll(currentKeys());
    theActorList.tick(&frame);
    StatusBar->draw(&frame, player, TickCount * 50);
  }
  composer_.end();
  if (!spotLight) {
    if (player->life == 0) {
      StopMusic();
    } else if (theInput.command == icEscape && theInput.shift) {
      // Shift+Escape counts as a cleared stage; the frame of this tick is never shown.
      stageSkipped_ = true;
      ClearStage();
      return;
    }
  }
  // A frame composed aside is shown after all (the player's last life went on that tick).
  if (&frame != &Image1.Picture) Image1.canvas().draw(0, 0, frame);
  invalidate();

  if (theInput.command == icEscape || (theInput.command == icNone && theInput.previous == icEscape)) {
    Timer1.setEnabled(false);
    showImage(Image1, false);
    StopMusic();
    ShowTitle();
  } else if (theInput.command == icBackdrop) {
    toggleBackdrop();
  }
  // These run even after Escape went back to the title (the outcome is not reset there).
  if (theActorList.outcome == 2 || TickCount >= TimeLimitTicks) {
    ShowGameOver();
  } else if (theActorList.outcome == 1) {
    ClearStage();
  }
}
