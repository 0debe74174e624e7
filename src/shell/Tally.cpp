// The stage tally and the final tally, one step per screen tick.
#include <cstdio>

#include "game/actors/OfficeLady.h"
#include "platform/sound/Sound.h"
#include "shell/MainForm.h"
#include "shell/TallyMath.h"
#include "game/world/World.h"

// The last digit is split off the whole tenths, so 2400 ticks become 1200 tenths and read "120.0".
std::string playTimeLine(std::int32_t ticks) {
  std::int64_t tenths = playTimeTenths(ticks);
  char text[48];
  std::snprintf(text, sizeof text, "Time       %lld.%lld", static_cast<long long>(tenths / 10),
                static_cast<long long>(tenths % 10));
  return text;
}

// The format must take exactly one int. "%.5d" pads with zeros, so 400 shows as "00400", while a
// number of more than five digits is shown whole.
std::string numberLine(const char* format, std::int32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void TMainForm::setTallyText(TCanvas& canvas) {
  canvas.brushColor = clBlack;
  canvas.font.name = "ＭＳ ゴシック";
  canvas.font.height = 32;
  canvas.font.color = clWhite;
}

// Does one step per call and returns true once, on the seventh call, when the counter goes back to
// 0 for the next stage. Steps 0 to 3 draw, and steps 4 and 5 only let time pass.
bool TMainForm::TallyStage() {
  OfficeLady* player = theActorList.player;
  std::string line;
  switch (StageTallyStep) {
    case 0:
      Image2.loadPicture(".\\bmp\\StageClear.bmp");
      showImage(Image2, true);
      showImage(Image1, false);
      Timer2.setInterval(1000);
      CarriedScore = player->score;
      break;
    case 1:
      playEffect(".\\wav\\scoreUP.wav");
      line = playTimeLine(TickCount);
      break;
    case 2: {
      // Clearing in 2000 ticks gives 400 points. The bonus goes to the player first and is then
      // copied to CarriedScore, which the score row below is drawn from.
      std::int32_t bonus = timeBonus(TickCount);
      player->score += bonus;
      CarriedScore = player->score;
      playEffect(".\\wav\\scoreUP.wav");
      line = numberLine("Time Bonus %.5d", bonus);
      break;
    }
    case 3: {
      std::int32_t bonus = lifeBonus(player->life);
      player->score += bonus;
      CarriedScore = player->score;
      playEffect(".\\wav\\scoreUP.wav");
      line = numberLine("Life Bonus %.5d", bonus);
      break;
    }
    // Returns before the drawing code, so the finished tally stays on the picture for two more
    // calls.
    case 4:
    case 5:
      StageTallyStep += 1;
      return false;
    default:
      StageTallyStep = 0;
      return true;
  }
  TCanvas& c = Image2.canvas();
  setTallyText(c);
  // The step picks the row: 180 for the time, 228 for the time bonus, 276 for the life bonus. At
  // step 0 the line is empty, so just the score row shows.
  c.textOut(130, 132 + 48 * StageTallyStep, line);
  c.textOut(130, 372, numberLine("Score      %.5d", CarriedScore));
  invalidate();
  StageTallyStep += 1;
  return false;
}

// Steps 0 to 5 draw and return false; the call after them resets the counter and returns true
// without drawing.
bool TMainForm::TallyFinal() {
  TCanvas& c = Image2.canvas();
  setTallyText(c);
  switch (FinalTallyStep) {
    case 0:
      Timer2.setInterval(1000);
      playEffect(".\\wav\\scoreUP.wav");
      break;
    case 1:
      c.textOut(130, 296, numberLine("Score       %.5d", CarriedScore));
      playEffect(".\\wav\\scoreUP.wav");
      break;
    case 2:
      // The record is raised before the line below is drawn, so the new value shows in this same
      // step. An equal score changes nothing and stays silent.
      if (HighScore < CarriedScore) {
        playEffect(".\\wav\\scoreUP.wav");
        HighScore = CarriedScore;
      }
      break;
    case 3:
    case 4:
    case 5:
      break;
    default:
      FinalTallyStep = 0;
      return true;
  }
  // With a record of 5000 and a score of 7000, steps 0 and 1 show 05000 in white, and from step 2
  // on it is 07000 in yellow. A score that ties the record is yellow from the start.
  if (HighScore == CarriedScore) c.font.color = clYellow;
  c.textOut(130, 248, numberLine("Hi Score    %.5d", HighScore));
  if (FinalTallyStep == 5) enterFinishedRun(c);  // the last step that draws
  invalidate();
  FinalTallyStep += 1;
  return false;
}
