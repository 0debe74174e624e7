/*
 * Shows the game's rules as a few fixed pages, drawn with the game's own pictures and the names of
 * the keys now in use. Opening the help or turning a page draws the whole page into picture_, and
 * between those moments nothing is redrawn. Each page is a free function that places text and
 * pictures from the top down, passing a running y along. The frame must be drawn first, since the
 * pages are laid over it. Figures in the texts are written out by hand, so a change to the game's
 * rules has to be repeated here.
 */
#include "shell/HelpScreen.h"

#include <string>
#include <vector>

#include "game/graphics/ImageManager.h"
#include "platform/input/KeyMap.h"
#include "shell/KeyNames.h"
#include "shell/ScreenFrame.h"
#include "game/world/World.h"

namespace {
using screenframe::Face, screenframe::Ground, screenframe::Height, screenframe::Width;
// Colours by role: titles and names, body text, and the less important notes.
constexpr TColor Heading = clYellow;
constexpr TColor Text = clWhite;
constexpr TColor Quiet = clSilver;

// The image lists by object kind, as the stage files name them.
constexpr std::uint8_t PaperKind = 0xD0, ShortcakeKind = 0xC0, TyakiKind = 0xC1, YunomiKind = 0xC2;
// Pictures are asked for by these kinds, so they must agree with what listForKind knows.
constexpr std::uint8_t ScoreItemKind = 0xE0, PlayerKind = 0x01;
constexpr int FacingDownChip = 12;  // the walkers' first picture facing the player

// Sets the brush, font and colour on each call, because the canvas keeps what the last writer
// left. No page depends on what was drawn before it.
void write(TCanvas& c, int x, int y, const std::string& text, TColor color = Text, int height = 16) {
  c.brushColor = Ground;
  c.font.name = Face;
  c.font.height = height;
  c.font.color = color;
  c.textOut(x, y, text);
}

// Lines under one another from y, 19 pixels apart; returns the y after them.
int lines(TCanvas& c, int x, int y, std::initializer_list<std::string> texts, TColor color = Text) {
  for (const std::string& t : texts) {
    write(c, x, y, t, color);
    y += 19;
  }
  return y;
}

// Without an image manager the picture is left out and the text still appears, so the help can be
// drawn before the images are loaded.
void chip(TBitmap& target, std::uint8_t kind, int x, int y, int picture) {
  if (!theImageManager) return;
  drawChip(theImageManager->listForKind(kind), &target, x, y, picture);
}

std::string label(Key key) { return keyText(key); }

// The give-up key's modifier: "Shift" when both shift keys are it, as they are by default.
std::string shiftText() {
  // The fallback when none of the codes has a label.
  const std::string first = keyText(Key::Shift);
  std::string all;
  const KeyMap map = activeKeyMap();
  for (int code : map.codes[static_cast<size_t>(Key::Shift)])
    if (std::string l = scancodeLabel(code); !l.empty()) all += (all.empty() ? "" : "/") + l;
  // Both orders are tested because the labels are joined in the order of the key map. With only
  // the left key bound the result is "Left Shift".
  return all == "Left Shift/Right Shift" || all == "Right Shift/Left Shift" ? std::string("Shift") : all.empty() ? first : all;
}

// Where text stands beside pictures, the result of lines is ignored and y moves on by a fixed step
// that must clear the taller of the two.
void goalPage(TBitmap& p) {
  TCanvas& c = p.canvas();
  write(c, 24, 44, "The goal", Heading, 20);
  int y = lines(c, 24, 76, {"Eight office floors, one after another. Clear each", "in one of two ways:"});
  y += 8;
  for (int n = 0; n < 4; ++n) chip(p, PaperKind, 40 + 40 * n, y, 0);
  lines(c, 210, y + 6, {"Take the four papers in their", "order. One out of turn stays", "where it lies: try another."});
  // The three text lines begin 6 below y and take 57, so they end at y + 63, just inside this
  // step. A fourth line would need a larger one.
  y += 66;
  chip(p, ShortcakeKind, 40, y, 0);
  // Every fourth picture of the list is used, 0, 4 and 8, so that the three caddies look
  // different.
  for (int n = 0; n < 3; ++n) chip(p, TyakiKind, 80 + 34 * n, y, 4 * n);
  chip(p, YunomiKind, 186, y, 0);
  lines(c, 226, y + 6, {"Or the tea set in its order: the", "cake, the three tea caddies", "(they show once the cake is", "taken), then the teacup."});
  // Four lines here: 6 + 76 = 82, which leaves 8 pixels before the closing text.
  y += 90;
  lines(c, 24, y, {"Touching a colleague who is not stunned costs a life.",
                   "The third life lost, or 25 minutes on one floor,",
                   "ends the run; the continue menu offers that floor again."});
}

// Key names come from keyText at drawing time, so a changed key shows the next time the page is
// drawn. A long name lengthens its line, which is not wrapped here.
void keysPage(TBitmap& p) {
  TCanvas& c = p.canvas();
  write(c, 24, 44, "Moving and the dash", Heading, 20);
  chip(p, PlayerKind, 440, 40, FacingDownChip);
  int y = lines(c, 24, 76, {label(Key::Left) + " / " + label(Key::Right) + ": turn.   " + label(Key::Up) + " or " +
                                label(Key::X) + ": one cell forward.",
                            "With her back to a wall or a stunned colleague, hold",
                            label(Key::Z) + " or " + label(Key::Space) +
                                " to charge the dash; let go and she slides",
                            "as far as she charged, pushing everyone in her lane",
                            "ahead as a train until it crashes into a wall.",
                            "Those she brushes from the side: knocked back, stunned."});
  y += 10;
  // The function keys from F10 on are written out as plain text; the others on these lines follow
  // the key map.
  y = lines(c, 24, y, {label(Key::P) + ": pause.   " + label(Key::Escape) + ": back to the title.",
                       shiftText() + "+" + label(Key::Escape) + ": give up the floor (counted as cleared,",
                       "    but such a run is kept in no best runs).",
                       label(Key::F9) + ": the black backdrop.   " + label(Key::F1) + ": this help.",
                       "F10: window size.  F11: full screen.  F12: a picture."});
  y += 10;
  lines(c, 24, y, {"Gamepad: the pad or left stick turns and walks, A charges",
                   "(as " + label(Key::Z) + "), B walks (as " + label(Key::X) + "), Back is " + label(Key::Escape) +
                       ", Start pauses."}, Quiet);
}

// One row of the colleagues page: the kind picks the picture, and first and second are the two
// text lines beside it. They are not wrapped, so each has to fit from x 196 to the edge.
struct Colleague {
  std::uint8_t kind;
  const char* name;
  const char* first;
  const char* second;
};

void colleaguesPage(TBitmap& p) {
  TCanvas& c = p.canvas();
  write(c, 24, 44, "The seven colleagues", Heading, 20);
  static const Colleague colleagues[] = {
      {0x14, "Office worker", "Walks about near his desk and", "stops to look around."},
      {0x10, "Ghost man", "Drops a fire ball where ways cross;", "stepping on it costs a life."},
      {0x11, "Boss", "Hunts you, then wanders a while;", "a cell in 9 ticks (Otubone: 8)."},
      {0x15, "Lass boss", "As fast as the boss; wanders more", "often, less long; stunned less."},
      {0x12, "Macho man", "Slow. Raises a guard when you are in", "line: a train stops dead on it."},
      {0x13, "Otubone", "In your lane within eight cells she", "winds up and rushes straight at you."},
      {0x7F, "Dummy doll", "Never moves by itself; push it, or", "kick off from it once stunned."},
  };
  // Seven rows of 44 pixels put the last one at 336 and its second line at 355. An eighth would
  // start at 380, so the spacing would have to shrink to keep the page's length.
  int y = 72;
  for (const Colleague& k : colleagues) {
    // Raised by 12 so that the picture stands beside both text lines and not below the name.
    chip(p, k.kind, 24, y - 12, FacingDownChip);
    write(c, 66, y, k.name, Heading);
    lines(c, 196, y, {k.first, k.second});
    y += 44;
  }
}

void scoresPage(TBitmap& p) {
  TCanvas& c = p.canvas();
  write(c, 24, 44, "What scores", Heading, 20);
  int y = lines(c, 24, 76, {"A paper: 500.  The cake: 100, each tea caddy: 150,", "the teacup: 200."});
  y += 10;
  // The four levels use pictures 0, 4, 8 and 12 of one list.
  for (int level = 0; level < 4; ++level) chip(p, ScoreItemKind, 24 + 36 * level, y, 4 * level);
  lines(c, 180, y + 4, {"Each colleague in a train that", "crashes counts 2 to 4 points;", "every 14 put one of these down."});
  // The text beside the items ends at y + 4 + 57, so 9 pixels remain before the next paragraph.
  y += 70;
  y = lines(c, 24, y, {"They are worth 250 in a floor's first 30 seconds, then",
                       "200, 150 and 100; none comes after two minutes, and",
                       "each lies 15 seconds.",
                       "A cleared floor adds a time bonus (one point a tick",
                       "under two minutes) and 200 for each life left.",
                       "After the last floor or a lost run the score is set",
                       "against the high score, the best since the game",
                       "started. F2 on the title lists the ten best runs."});
}
}  // namespace

HelpScreen::HelpScreen() : picture_(Width, Height) {}

// The help starts at the first page each time, whichever page it was left on.
void HelpScreen::open() {
  open_ = true;
  page_ = 0;
  presses_.ignoreHeldKeys();  // the key that opened the help
  draw();
}

void HelpScreen::poll(KeySource& keys) {
  if (!open_) return;
  presses_.poll(keys);
  const bool next = presses_.pressed(Key::Right) || presses_.pressed(Key::Down) || presses_.pressed(Key::PageDown);
  const bool back = presses_.pressed(Key::Left) || presses_.pressed(Key::Up) || presses_.pressed(Key::PageUp);
  // Page keys are tested before the key that leaves, so Left on the first page or Right on the
  // last does nothing and the help stays open. If keys for both directions are pressed in one
  // poll, the forward one wins.
  if (next || back) {
    const int turned = next ? page_ + 1 : page_ - 1;
    // Pages count from 0 and do not wrap round: back from page 0 gives -1, which is refused, and
    // the picture is kept.
    if (turned >= 0 && turned < PageCount) {
      page_ = turned;
      draw();
    }
  } else if (presses_.anyPressed()) {
    open_ = false;
  }
}

void HelpScreen::draw() {
  const std::string pages = keyText(Key::Left) + " " + keyText(Key::Right) + ": pages";
  // The reader sees pages counted from 1, hence the + 1.
  screenframe::draw(picture_.canvas(), "Pimbrook help", std::to_string(page_ + 1) + " / " + std::to_string(PageCount),
                    pages + "      any other key: leave the help");
  // The last page is the default case, so a new page needs its own case here as well as a higher
  // PageCount; without one it would show the scores again.
  switch (page_) {
    case 0: goalPage(picture_); break;
    case 1: keysPage(picture_); break;
    case 2: colleaguesPage(picture_); break;
    default: scoresPage(picture_); break;
  }
}
