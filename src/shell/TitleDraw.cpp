// The title picture with what the game draws over it: the high score, the stage set chosen and
// the lines naming the keys, each in a place of its own.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/FitText.h"
#include "shell/KeyNames.h"
#include "shell/Lettering.h"
#include "shell/MainForm.h"
#include "shell/TitleScreens.h"

namespace {
constexpr TColor BandColor = 0x633F0C;
const char* const GothicFont = "ＭＳ ゴシック";
// The lettering's colours (0x00BBGGRR): white and a pale gold, on a near-black shadow.
constexpr TColor StartInk = 0xFFFFFF, HintInk = 0x90E8FF, LetterShadow = 0x181010;
constexpr int WidestLine = 500;
// Without a set's line the two key lines stand where the title always had them; with one, the
// set's band comes first and the lines follow it, all above the high score's band.
struct TitleRows { int setBand, start, hint; };
constexpr TitleRows Plain{0, 368, 388};
constexpr TitleRows WithSet{332, 362, 385};
constexpr int SetBandHeight = 26;
constexpr int SetTitleColumns = 44;  // of 10 pixels at 20 px, with the chooser's arrows beside

// A line of parts that fits the width: two blanks between them, else one, else the small size.
void drawKeyLine(TCanvas& c, int y, const std::vector<std::string>& parts, TColor ink) {
  for (const char* gap : {"  ", " "}) {
    std::string line;
    for (const std::string& p : parts) line += (line.empty() ? "" : gap) + p;
    if (lettering::width(line, 2) <= WidestLine) return lettering::drawCentred(c, 256, y, line, 2, ink, LetterShadow);
  }
  std::string line;
  for (const std::string& p : parts) line += (line.empty() ? "  " : "   ") + p;
  lettering::drawCentred(c, 256, y + 4, line.substr(2), 1, ink, LetterShadow);
}
}  // namespace

bool TMainForm::offersFloors() const {
  return floorsOpen_ > 1 && settings_.floorReached && settings_.setTitle.empty() && !settings_.stages.isSet();
}

void TMainForm::drawTitle() {
  Image2.loadPicture(".\\bmp\\Title.bmp");
  TCanvas& c = Image2.canvas();
  c.brushColor = BandColor;
  c.fillRect({0, 408, 512, 432});
  c.penColor = clSilver;
  c.moveTo(0, 407);
  c.lineTo(512, 407);
  c.brushColor = BandColor;
  c.font.name = GothicFont;
  c.font.height = 20;
  c.font.color = clWhite;
  char text[40];
  std::snprintf(text, sizeof text, "High Score  %.5d", HighScore);
  c.textOut(180, 409, text);
  if (!settings_.setTitle.empty() || !settings_.offeredSets.empty()) drawSetTitle(c);
  drawTitleLines(c);
  invalidate();
}

// "Press Space to start" and the keys of the screens over the title, from the keys set now.
void TMainForm::drawTitleLines(TCanvas& c) {
  const bool withSet = !settings_.setTitle.empty() || !settings_.offeredSets.empty();
  const TitleRows rows = withSet ? WithSet : Plain;
  const std::string start = hasKeyboardKey(Key::Space) ? keyText(Key::Space) : keyText(Key::Z);
  std::vector<std::string> startLine{"Press " + start + " to start"};
  if (offersFloors()) {
    startLine = {"Press " + start + " to start on floor " + std::to_string(startFloor_),
                 keyText(Key::Up) + "/" + keyText(Key::Down)};
  }
  drawKeyLine(c, rows.start, startLine, StartInk);
  std::vector<std::string> hint{"F1 help", "Tab options"};
  if (settings_.bestRuns) hint.push_back("F2 best runs");
  if (settings_.mayEndItself && hasKeyboardKey(Key::Escape)) hint.push_back(shortKeyText(Key::Escape) + " quit");
  // The title's line as it always stood, when it holds the same keys.
  if (hint.size() == 3 && hint[2] == "Esc quit")
    lettering::drawCentred(c, 256, rows.hint, "F1 help   Tab options   Esc quit", 2, HintInk, LetterShadow);
  else
    drawKeyLine(c, rows.hint, hint, HintInk);
}

// A stage set's title over the title picture, in a band of its own above the key lines.
void TMainForm::drawSetTitle(TCanvas& c) {
  const int top = WithSet.setBand;
  c.brushColor = BandColor;
  c.fillRect({0, top, 512, top + SetBandHeight});
  c.font.name = GothicFont;
  c.font.height = 20;
  c.font.color = clWhite;
  std::string title = settings_.setTitle.empty() ? std::string("Pimbrook") : shortened(settings_.setTitle, SetTitleColumns);
  if (!settings_.offeredSets.empty()) title = "< " + title + " >";
  c.textOut(std::max(4, 256 - columnsOf(title) * 5), top + 3, title);
}

// Left and Right on the title go round the game's own stages and the installed sets.
void TMainForm::chooseOfferedSet(int step) {
  const int count = static_cast<int>(settings_.offeredSets.size());
  for (int tries = 0; tries <= count; ++tries) {
    offered_ = (offered_ + 1 + step + count + 1) % (count + 1) - 1;
    settings_.stages = StageSource();
    settings_.setTitle.clear();
    if (offered_ < 0) break;
    if (settings_.openSet && settings_.openSet(offered_, settings_.stages)) {
      settings_.setTitle = settings_.offeredSets[offered_];
      break;
    }
  }
  startFloor_ = 1;
  drawTitle();
}

// Up and Down on the title go round the floors reached.
void TMainForm::chooseStartFloor(int step) {
  startFloor_ = (startFloor_ - 1 + step + floorsOpen_) % floorsOpen_ + 1;
  drawTitle();
}
