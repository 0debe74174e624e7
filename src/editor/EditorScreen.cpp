/*
 * Turns keys and mouse events into edits of the stage and keeps one picture of stage and panel up
 * to date. An event goes from handle to the key or mouse handler, which changes the cursor, the
 * chosen piece or the StageEdit and often sets a message; refresh then rebuilds the picture. It
 * copies the plain stage, frames the marked cells and the cursor over it and draws the panel last.
 * The handlers need not report what they edited, because refresh compares the stage with the one
 * last drawn. While a play test runs, input is turned away.
 */
#include "EditorScreen.h"

#include <algorithm>

#include "EditorLayout.h"

namespace editor {
namespace {
using namespace layout;

std::string baseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string cellName(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
}  // namespace

// name_ is built from path_, since the parameter has been moved from by then; this relies on path_
// being declared before name_ in the class.
EditorScreen::EditorScreen(StageEdit& edit, std::string path)
    : edit_(edit), path_(std::move(path)), name_(baseName(path_)), picture_(WindowWidth, WindowHeight),
      chosen_(firstObstacle()) {
  picture_.keepChangeLog();
  firstRow_ = chosen_ / 2;
  message_ = edit_.modified() ? "A new stage: Ctrl+S writes it." : "Opened " + path_ + ".";
  refresh();
}

// The stage is drawn again only when it changed: a cursor move redraws the marks and the panel.
void EditorScreen::refresh() {
  // The problems are worked out together with the drawing, so problems_ belongs to the stage in
  // drawn_. Placing, undo and redo are all caught by this one comparison.
  if (!drawnOnce_ || !(drawn_ == edit_.stage())) {
    problems_ = edit_.problems();
    stage_.draw(edit_.stage());
    drawn_ = edit_.stage();
    drawnOnce_ = true;
  }
  // Copying the unmarked stage also wipes the old cursor and marks, which are drawn on picture_
  // and not on the stage's own picture.
  picture_.canvas().copyRect({0, 0, StageWidth, WindowHeight}, stage_.picture().canvas(), {0, 0, StageWidth, WindowHeight});
  drawOverlays();
  // Must follow the overlays: in the last column the cursor's frame reaches one pixel into the
  // panel, and the panel's fill covers it.
  drawPanelNow();
}

void EditorScreen::setPlaying(bool playing) {
  playing_ = playing;
  if (!playing_) {
    drawnOnce_ = false;  // the play test used the world: draw the stage again
    refresh();
    return;
  }
  drawPanelNow();
}

// Redraws the panel but shows nothing in the window; presenting the picture is up to the caller.
void EditorScreen::say(std::string message) {
  message_ = std::move(message);
  drawPanelNow();
}

// Gathers the current members into a fresh state; the pointers in it need to hold only for the
// drawPanel call.
void EditorScreen::drawPanelNow() {
  PanelState s;
  s.stage = &edit_.stage();
  s.problems = &problems_;
  s.title = name_ + (edit_.modified() ? " (changed)" : "");
  s.chosen = chosen_;
  s.facing = facing_;
  s.firstRow = firstRow_;
  s.cursorX = cursorX_;
  s.cursorY = cursorY_;
  s.message = message_;
  s.playing = playing_;
  drawPanel(picture_, s, stage_.images());
}

// Four bars of thickness t, all inside r, whose right and bottom edges are exclusive.
void EditorScreen::frame(const TRect& r, TColor color, int t) {
  TCanvas& c = picture_.canvas();
  c.brushColor = color;
  c.fillRect({r.left, r.top, r.right, r.top + t});
  c.fillRect({r.left, r.bottom - t, r.right, r.bottom});
  c.fillRect({r.left, r.top, r.left + t, r.bottom});
  c.fillRect({r.right - t, r.top, r.right, r.bottom});
}

// The cells the rules complain about, then the cursor, over the stage as the game shows it.
void EditorScreen::drawOverlays() {
  for (const stage::Problem& p : problems_)
    if (p.x >= 0 && p.y >= 0 && p.x < stage::kGrid && p.y < stage::kGrid)
      frame({p.x * CellW, GroundTop + p.y * CellH, (p.x + 1) * CellW, GroundTop + (p.y + 1) * CellH}, Bad, 1);
  // Two pixels thick, one outside the cell and one inside, so on its own cell the cursor covers
  // the red mark.
  frame({cursorX_ * CellW - 1, GroundTop + cursorY_ * CellH - 1, (cursorX_ + 1) * CellW + 1,
         GroundTop + (cursorY_ + 1) * CellH + 1},
        Cursor, 2);
}

// Returns true when the picture may have changed and should be presented again. Events other than
// KeyDown go to the mouse handler.
bool EditorScreen::handle(const WindowInput& input) {
  if (playing_) return false;
  const bool changed = input.type == WindowInput::Type::KeyDown ? handleKey(input) : handleMouse(input);
  if (changed && !playing_) refresh();  // a play test that began draws the stage itself
  return changed;
}

void EditorScreen::choose(int index) {
  const int count = static_cast<int>(palette().size());
  // Wraps at both ends. C++'s % keeps the sign, so count is added back: index -1 of 40 pieces
  // gives 39.
  chosen_ = ((index % count) + count) % count;
  firstRow_ = rowShowing(chosen_, firstRow_);
  const Piece& p = palette()[chosen_];
  // Choosing a floor piece also hands its variant to the edit, before anything is placed.
  if (p.layer == Layer::Floor) edit_.setFloorVariant(p.variant);
  message_ = std::string(layerName(p.layer)) + ": " + p.name;
}

void EditorScreen::placeAtCursor() {
  const Piece& p = palette()[chosen_];
  // When place returns false the previous message stays.
  if (edit_.place(cursorX_, cursorY_, p, facing_))
    message_ = std::string("Placed ") + p.name + " at " + cellName(cursorX_, cursorY_) + ".";
}

void EditorScreen::clearAtCursor() {
  if (edit_.clear(cursorX_, cursorY_)) message_ = "Cleared " + cellName(cursorX_, cursorY_) + " to floor.";
}

// The actor under the cursor turns; with none there, the actor to be placed does.
void EditorScreen::turn() {
  if (edit_.turn(cursorX_, cursorY_)) {
    // The actor's new facing is taken over, so the next actor placed looks the same way.
    facing_ = edit_.stage().actors[edit_.actorAt(cursorX_, cursorY_)].facing;
    message_ = "Turned the actor at " + cellName(cursorX_, cursorY_) + ".";
    return;
  }
  facing_ = (facing_ + 1) & 3;
  message_ = std::string("Actors are placed facing ") + stage::facingName(facing_) + ".";
}

void EditorScreen::save() { message_ = edit_.save(path_).message; }

void EditorScreen::play() {
  // Relies on problems_ being current, which holds because handle refreshes after each change. The
  // first problem is named as the reason.
  if (!problems_.empty()) {
    message_ = "Cannot play: " + problems_.front().describe();
    return;
  }
  if (onPlay) onPlay(edit_.stage());
}

bool EditorScreen::handleKey(const WindowInput& in) {
  // Every path in this block returns, so Ctrl with a letter never reaches the plain keys below:
  // Ctrl+R does not turn an actor.
  if (in.ctrl) {
    // A held Ctrl+S saves once, while undo and redo go on repeating.
    if (in.repeat && in.key != InputKey::Z && in.key != InputKey::Y) return false;
    switch (in.key) {
      case InputKey::S: save(); return true;
      case InputKey::Z:
        if (in.shift ? edit_.redo() : edit_.undo()) message_ = in.shift ? "Redone." : "Undone.";
        else message_ = in.shift ? "Nothing to redo." : "Nothing to undo.";
        return true;
      case InputKey::Y:
        message_ = edit_.redo() ? "Redone." : "Nothing to redo.";
        return true;
      default: return false;
    }
  }
  switch (in.key) {
    // The cursor stops at the grid's edge, unlike Tab, which wraps around the palette.
    case InputKey::Left: cursorX_ = std::max(0, cursorX_ - 1); return true;
    case InputKey::Right: cursorX_ = std::min(stage::kGrid - 1, cursorX_ + 1); return true;
    case InputKey::Up: cursorY_ = std::max(0, cursorY_ - 1); return true;
    case InputKey::Down: cursorY_ = std::min(stage::kGrid - 1, cursorY_ + 1); return true;
    case InputKey::Tab: choose(chosen_ + (in.shift ? -1 : 1)); return true;
    case InputKey::R: turn(); return true;
    case InputKey::Space:
    case InputKey::Return: placeAtCursor(); return true;
    case InputKey::Delete: clearAtCursor(); return true;
    case InputKey::F5:
      // Without this, holding the key would ask for a play test again and again.
      if (in.repeat) return false;
      play();
      return true;
    default: return false;
  }
}

bool EditorScreen::handleMouse(const WindowInput& in) {
  // StageBottom is 408, so the lowest y of 407 gives row 15 and the cursor stays on the grid. The
  // status band below is not part of the stage.
  const bool onStage = in.x >= 0 && in.y >= 0 && in.x < StageWidth && in.y < StageBottom;
  if (onStage) {
    // The top band, where only the top walls rise, counts as the top row.
    const int x = in.x / CellW, y = std::max(0, (in.y - GroundTop) / CellH);
    const bool moved = x != cursorX_ || y != cursorY_;
    // The cursor moves before the buttons are looked at, because placing and clearing act on the
    // cursor's cell. A plain move within one cell reports no change and saves a redraw.
    cursorX_ = x;
    cursorY_ = y;
    if (in.type == WindowInput::Type::MouseDown && in.button == 1) placeAtCursor();
    else if (in.type == WindowInput::Type::MouseDown && in.button == 3) clearAtCursor();
    else return moved;
    return true;
  }
  if (in.type == WindowInput::Type::Wheel) {
    if (in.x < PanelLeft) return false;
    // A positive wheel value scrolls up. With 10 rows the last start is row 6; std::clamp needs
    // the palette to have at least ListRows rows.
    firstRow_ = std::clamp(firstRow_ - in.wheel, 0, paletteRows() - ListRows);
    return true;
  }
  if (in.type != WindowInput::Type::MouseDown || in.button != 1) return false;
  Layer layer;
  if (layerTabAt(in.x, in.y, layer)) {
    choose(firstOf(layer));
    // choose scrolls just far enough to show the piece; here its row is put at the top so that the
    // layer's pieces follow below, except near the end, where the list stays full.
    firstRow_ = chosen_ / 2;
    firstRow_ = std::min(firstRow_, paletteRows() - ListRows);
    return true;
  }
  const int index = paletteIndexAt(in.x, in.y, firstRow_);
  if (index < 0) return false;
  // The clicked row is already in view, so choose leaves the list where it is and it does not jump
  // under the pointer.
  choose(index);
  return true;
}

}  // namespace editor
