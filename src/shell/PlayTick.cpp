// One play tick: compose the frame off-screen, show it with one copy, then look at the keys
// and at the stage's outcome.
#include "MainForm.h"
#include "actors/OfficeLady.h"
#include "graphics/StatusBar.h"
#include "platform/Keys.h"
#include "world/World.h"

namespace {
constexpr std::int32_t TimeLimitTicks = 30000;  // 25 minutes of play
}

// After the last life only the player is seen, in a spot of light; the keys are not read.
void TMainForm::spotLightFrame() {
  OfficeLady* player = theActorList.player;
  const TRect source{0, 0, 64, 64};
  const TRect target{player->pixelX - 16, player->pixelY, player->pixelX + 48, player->pixelY + 64};
  TCanvas& frame = FrameBitmap->canvas();
  frame.brushColor = clBlack;
  frame.fillRect(frameRect_);
  frame.copyRect(target, SpotBitmap->canvas(), source);
  player->ticked = false;
  player->tick(FrameBitmap.get());
}

void TMainForm::Timer1Timer() {
  TickCount += 1;
  if (!frameRectSet_) {
    frameRect_ = {0, 0, Image1.Width, Image1.Height};
    frameRectSet_ = true;
  }
  OfficeLady* player = theActorList.player;
  const bool spotLight = player->life <= 0;
  // The ground with everything on it; redrawn only where the drawing differs from the last
  // tick's.
  composer_.begin(*FrameBitmap, *BackgroundBitmap);
  if (spotLight) {
    spotLightFrame();
  } else {
    theItemMap.tick(FrameBitmap.get());
    theInput.poll(currentKeys());
    theActorList.tick(FrameBitmap.get());
    StatusBar->draw(FrameBitmap.get(), player, TickCount * 50);
  }
  composer_.end();
  if (!spotLight) {
    if (player->life == 0) {
      StopMusic();
    } else if (theInput.command == icEscape && theInput.shift) {
      // Shift+Escape counts as a cleared stage; the frame of this tick is never shown.
      ClearStage();
      return;
    }
  }
  // The one copy the frame is shown with, of what changed in it.
  frameToImage1_.update(Image1.Picture, *FrameBitmap);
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
