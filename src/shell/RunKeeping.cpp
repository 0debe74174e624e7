// What the best runs keep of a run: its first floor, how each floor was cleared, the time it
// was played; entered, and its place marked, at the end of its final tally.
#include <string>

#include "game/actors/OfficeLady.h"
#include "game/world/World.h"
#include "shell/MainForm.h"

namespace {
constexpr int PapersToClear = 4;
}

void TMainForm::beginRun() {
  run_ = BestRun{};
  run_.firstFloor = StageNumber + 1;
  stageSkipped_ = false;
}

// A stage ends cleared: by its four papers, else by the tea set (or given up, which keeps the
// run out of the best runs).
void TMainForm::countClearedStage() {
  run_.playTicks += TickCount;
  run_.cleared += theActorList.player->papers >= PapersToClear ? 'P' : 'T';
}

// The tally's steps stay as they are; a run among the ten best gets one line more under them.
void TMainForm::enterFinishedRun(TCanvas& c) {
  if (!settings_.enterRun || stageSkipped_) return;
  BestRun finished = run_;
  finished.score = CarriedScore;
  const int place = settings_.enterRun(finished);
  if (place <= 0) return;
  c.brushColor = clBlack;
  c.font.height = 20;
  c.font.color = clYellow;
  const std::string mark = place == 1 ? "The best run so far!" : "Best run no. " + std::to_string(place);
  c.textOut(130, 344, mark);
}
