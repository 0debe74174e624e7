/*
 * Takes window input, changes the stage through edit_ and paints the result into one picture.
 * handle sends each input to the open question, else to the help, else to the editing code; a
 * change is then backed up and redrawn. The revision number of edit_ tells refresh when the stage
 * picture is stale and afterChange when a backup is due. The picture is built in layers: stage,
 * marks and cursor, panel, then help and question on top. Playing, leaving and the answer for a
 * whole set go out through callbacks that may be empty. Recovered work waits in found_, and while
 * it waits, leaving an unmodified stage keeps the backup.
 */
#include "editor/EditorScreen.h"

#include <algorithm>

#include "editor/EditorLayout.h"

namespace editor {
namespace {
using namespace layout;

// At most `bytes` bytes of the text, "..." ending it when cut, never inside a UTF-8 character.
std::string cutText(const std::string& text, std::size_t bytes) {
  // Text that fits is returned whole. Otherwise 3 of the bytes go to the dots: 12 bytes of text
  // with a limit of 10 keep at most 7. text[end] is the first byte dropped; if it is a
  // continuation byte, the cut falls inside a character, so end moves back to that character's
  // first byte and the whole character goes.
  if (text.size() <= bytes) return text;
  std::size_t end = bytes > 3 ? bytes - 3 : 0;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

// F5's refusal in the game's words, every rule broken (the footer pages a long one).
std::string refusal(const std::vector<stage::Problem>& broken) { return "Cannot play: " + stage::describeAll(broken); }

// The part after the last '/', so "sets/a.txt" gives "a.txt". A path without a slash comes back
// whole, and one ending in a slash gives an empty name.
std::string baseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sets font and brush on each call, so no text depends on what was drawn before it. Callers pass
// as brush the colour they have just filled the ground with, so the text's background blends into
// its box.
void write(TCanvas& c, int x, int y, const std::string& s, TColor color, TColor brush) {
  c.font.name = "ＭＳ ゴシック";
  c.font.height = TextHeight;
  c.font.color = color;
  c.brushColor = brush;
  c.textOut(x, y, s);
}

// Every key and mouse action, as F1 shows them.
constexpr const char* kHelp[] = {
    "Mouse on the stage",
    "  Left click, drag      paint the piece on each cell",
    "  Shift+drag            fill the rectangle with the piece",
    "  Ctrl+drag             mark a rectangle (for copy and cut)",
    "  Right click, drag     clear to the stage's plain floor",
    "  Middle click          pick the piece under the mouse",
    "Mouse on the panel: click a tab or a piece; the wheel scrolls the tab",
    "Keys",
    "  Arrows                move the cursor",
    "  Space, Return         place the piece     Delete: clear",
    "  Ctrl+Delete           take out actors starting outside the grid",
    "  F                     flood fill the area under the cursor",
    "  I                     pick the piece under the cursor",
    "  Tab, Shift+Tab        next, previous piece",
    "  PageDown, PageUp      next, previous tab (Ctrl+Tab too)",
    "  R, Shift+R            turn clockwise, the other way",
    "  Ctrl+C, Ctrl+X        copy, cut the marked rectangle (or cell)",
    "  Ctrl+V                paste: shown under the mouse, click places",
    "  Ctrl+Z, Ctrl+Y        undo, redo (Ctrl+Shift+Z redoes too)",
    "  Ctrl+S                save (a stage that breaks rules too)",
    "  F5                    play from the player's cell",
    "  F6                    play from the cursor's cell",
    "  Escape, Ctrl+Q        leave (asks when unsaved)   F12: picture",
    "In a stage set (--edit FOLDER)",
    "  Ctrl+PageDown/PageUp  next, previous stage   Ctrl+N: add one after this",
    "  Ctrl+Left/Right       move it earlier, later  Ctrl+D: take it out",
    "  F2                    type the title, author, version, licence",
    "  F7, Ctrl+P            play the whole set; pack it into FOLDER.zip",
    "Any key or click closes this help.",
};

}  // namespace

// name_ and backup_ are built from the member path_, not from the parameter, which has been moved
// from by then.
EditorScreen::EditorScreen(StageEdit& edit, std::string path, bool backups)
    : edit_(edit), path_(std::move(path)), name_(baseName(path_)), backup_(path_, backups), picture_(WindowWidth, WindowHeight),
      chosen_(firstObstacle()) {
  picture_.keepChangeLog();
  // The stage as opened counts as already dealt with, so afterChange writes nothing until the
  // first real change.
  backupRevision_ = edit_.revision();
  message_ = edit_.modified() ? "A new stage: Ctrl+S writes it." : "Opened " + path_ + ".";
  // Work left unsaved by an editor that did not end cleanly is offered back.
  if (std::optional<stage::StageData> found = backup_.read()) {
    // A backup equal to the opened stage holds nothing to bring back, so it goes without a
    // question. Otherwise the work is kept in found_ and the editor starts with the Restore
    // question up.
    if (*found == edit_.stage()) {
      backup_.remove();
    } else {
      found_ = std::move(found);
      question_ = Question::Restore;
    }
  }
  refresh();
}

// The stage is drawn again only when it changed: a cursor move redraws the marks and the panel.
void EditorScreen::refresh() {
  // Clearing drawnOnce_ forces a redraw even at the same revision. That is needed whenever stage_
  // holds something other than the edited stage, such as a paste preview. The problems are
  // computed here too, so the frames and the panel match the stage drawn.
  if (!drawnOnce_ || drawnRevision_ != edit_.revision()) {
    problems_ = edit_.problems();
    stage_.draw(edit_.stage());
    drawnRevision_ = edit_.revision();
    drawnOnce_ = true;
  }
  // Copying the clean stage over the whole stage area also wipes the marks, help and question of
  // the last refresh, so the layers below can be drawn afresh.
  picture_.canvas().copyRect({0, 0, StageWidth, WindowHeight}, stage_.picture().canvas(), {0, 0, StageWidth, WindowHeight});
  drawOverlays();
  drawPanelNow();
  if (help_) drawHelp();
  if (question_ != Question::None) drawQuestion();
}

// On the way in only the panel is redrawn, since the stage area belongs to the play test. On the
// way out everything is, and playing_ must be false by then for handle to take input again.
void EditorScreen::setPlaying(bool playing, std::string what) {
  playing_ = playing;
  playingText_ = std::move(what);
  if (!playing_) {
    drawnOnce_ = false;  // the play test used the world: draw the stage again
    refresh();
    return;
  }
  drawPanelNow();
}

// Shows a message without a full refresh. An open question is drawn again after the panel so that
// it stays on top.
void EditorScreen::say(std::string message) {
  message_ = std::move(message);
  drawPanelNow();
  if (question_ != Question::None) drawQuestion();
}

// Gathers the state for drawPanel. It holds pointers to the stage, to problems_ and to the local
// set, so it must not outlive this call, and set has to be declared outside the if that fills it.
void EditorScreen::drawPanelNow() {
  PanelState s;
  s.stage = &edit_.stage();
  s.problems = &problems_;
  // The changed mark always shows: a long name gives way to it.
  const std::string mark = edit_.modified() ? " (changed)" : "";
  // The width is counted in half-width characters, each half of TextHeight wide, after 12 pixels
  // are taken off. The mark's 10 characters are subtracted before the name is cut, so the mark
  // itself is not shortened.
  s.title = cutText("Stage editor: " + (caption_.empty() ? name_ : caption_), (PanelWidth - 12) / (TextHeight / 2) - mark.size()) + mark;
  SetView set;
  if (setView) set = setView();
  if (!set.names.empty()) s.set = &set;
  s.chosen = chosen_;
  s.facing = facing_;
  s.firstRow = firstRow_;
  s.cursorX = cursorX_;
  s.cursorY = cursorY_;
  // Only the text is compared: the same message said again keeps the page the reader has turned
  // to.
  if (message_ != pagedMessage_) pagedMessage_ = message_, messagePage_ = 0;  // a new message starts at its first page
  s.message = message_;
  s.messagePage = messagePage_;
  s.playing = playing_;
  s.playingText = playingText_;
  drawPanel(picture_, s, stage_.images());
}

// Four bars of thickness t, all lying inside r, with right and bottom exclusive. A second frame
// fits inside the first when r is shrunk by t on each side.
void EditorScreen::frame(const TRect& r, TColor color, int t) {
  TCanvas& c = picture_.canvas();
  c.brushColor = color;
  c.fillRect({r.left, r.top, r.right, r.top + t});
  c.fillRect({r.left, r.bottom - t, r.right, r.bottom});
  c.fillRect({r.left, r.top, r.left + t, r.bottom});
  c.fillRect({r.right - t, r.top, r.right, r.bottom});
}

// The corners may come in either order and both are included: x0 = 5 and x1 = 3 frame the columns
// 3, 4 and 5, up to the pixel column before 6 * CellW. Drags rely on this, since they can run in
// any direction.
void EditorScreen::frameCells(int x0, int y0, int x1, int y1, TColor color) {
  const int left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
  frame({left * CellW, GroundTop + top * CellH, (right + 1) * CellW, GroundTop + (bottom + 1) * CellH}, color, 2);
}

// The cells the rules complain about, the marked rectangle, the paste to come, then the
// cursor, over the stage as the game shows it.
void EditorScreen::drawOverlays() {
  // A thick frame in the colour of the rule's line, dark inside so it shows on any ground.
  for (const stage::Problem& p : problems_)
    if (p.x >= 0 && p.y >= 0 && p.x < stage::kGrid && p.y < stage::kGrid) {
      // Problems with a position outside the grid get no frame; they still reach the panel through
      // problems_.
      const TRect cell{p.x * CellW, GroundTop + p.y * CellH, (p.x + 1) * CellW, GroundTop + (p.y + 1) * CellH};
      frame(cell, ruleColor(p.rule), 3);
      frame({cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3}, 0x000000, 1);
    }
  // A rectangle being dragged hides the one marked earlier, so there is only one green frame to
  // read at a time.
  if (drag_ == Drag::Fill || drag_ == Drag::Mark) frameCells(dragX_, dragY_, cursorX_, cursorY_, Good);
  else if (marked_) frameCells(markX0_, markY0_, markX1_, markY1_, Good);
  if (pasting_ && clip_) {
    // The block drawn at half strength where it would go, framed.
    StageEdit preview(edit_.stage());
    // The paste is tried on a separate StageEdit, so the preview leaves the stage being edited and
    // its revision alone.
    preview.paste(cursorX_, cursorY_, *clip_);
    StagePicture& pic = stage_;
    pic.draw(preview.stage());
    // Starts one cell height above the block, so that what its top pieces draw into the row above
    // is blended too. The loop clamps this to the picture's top; right and bottom are clamped to
    // the stage, as a block may hang over the edge.
    const int left = cursorX_ * CellW, top = GroundTop + cursorY_ * CellH - CellH;
    const int right = std::min(StageWidth, (cursorX_ + clip_->width) * CellW);
    const int bottom = std::min(StageBottom, GroundTop + (cursorY_ + clip_->height) * CellH);
    for (int y = std::max(0, top); y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const Pixel a = pic.picture().pixelAt(x, y), b = picture_.pixelAt(x, y);
        // Clearing the lowest bit of each colour byte keeps the shift from pushing it into the
        // byte beside it. Two halves add up to at most 0x7F + 0x7F = 0xFE, so nothing carries
        // either: 0xFF and 0x01 mix to 0x7F.
        picture_.setPixel(x, y, ((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1));
      }
    drawnOnce_ = false;  // the stage picture holds the preview now
    frameCells(cursorX_, cursorY_, std::min(stage::kGrid - 1, cursorX_ + clip_->width - 1),
               std::min(stage::kGrid - 1, cursorY_ + clip_->height - 1), Cursor);
    // The block's frame stands in for the cursor's, which is not drawn while pasting.
    return;
  }
  // The frame is 2 thick and starts one pixel outside the cell, so it covers one pixel outside the
  // edge and one inside.
  frame({cursorX_ * CellW - 1, GroundTop + cursorY_ * CellH - 1, (cursorX_ + 1) * CellW + 1,
         GroundTop + (cursorY_ + 1) * CellH + 1},
        Cursor, 2);
}

// --- Questions and help, drawn over the stage ------------------------------------------------

namespace {
constexpr int BoxLeft = 56, BoxTop = 120, BoxWidth = 400;
constexpr int ButtonWidth = 110, ButtonHeight = 24;
// The buttons are 130 apart and 110 wide, leaving gaps of 20. The last ends at 275 + 110 = 385 of
// the box's 400, which gives the same margin of 15 on both sides.
constexpr int ButtonLeft[3] = {BoxLeft + 15, BoxLeft + 145, BoxLeft + 275};
}  // namespace

// The number of lines sets the height of the box and the place of the buttons, so both drawing and
// clicking go through here. The Backups question has two lines more than there are names.
std::vector<std::string> EditorScreen::questionLines() const {
  switch (question_) {
    case Question::Leave: return {"The changes to " + name_ + " are not saved.", "Save them before leaving?"};
    case Question::Restore:
      return {"Unsaved work on " + name_ + " was found", "in " + baseName(backup_.path()) + ". Bring it back?"};
    case Question::Backups: {
      std::vector<std::string> lines{"Unsaved work was found for " + std::to_string(backupNames_.size()) + " stages of the set:"};
      for (const std::string& name : backupNames_) lines.push_back("  " + name);
      lines.push_back("Bring it all back?");
      return lines;
    }
    case Question::None: break;
  }
  return {};
}

// Shared by drawQuestion and handleQuestion, so a click is tested against the place where the
// buttons were drawn, however many lines the question has.
int EditorScreen::buttonTop() const { return BoxTop + 14 + static_cast<int>(questionLines().size()) * LineHeight + 12; }

void EditorScreen::drawQuestion() {
  TCanvas& c = picture_.canvas();
  const std::vector<std::string> lines = questionLines();
  const int bottom = buttonTop() + ButtonHeight + 16;
  c.brushColor = Heading;
  c.fillRect({BoxLeft, BoxTop, BoxLeft + BoxWidth, bottom});
  frame({BoxLeft, BoxTop, BoxLeft + BoxWidth, bottom}, Cursor, 2);
  for (std::size_t i = 0; i < lines.size(); ++i)
    write(c, BoxLeft + 12, BoxTop + 14 + static_cast<int>(i) * LineHeight, lines[i].substr(0, 64), Text, Heading);
  const char* const leave[3] = {"S: Save", "D: Discard", "C: Cancel"};
  const char* const restore[2] = {"R: Restore", "D: Discard"};
  const char* const all[3] = {"R: Restore all", "D: Discard all", "C: Ask on each"};
  // The order of the labels must match the rows of choices in handleQuestion, which turns the
  // index of a clicked button into its answer.
  const char* const* labels = question_ == Question::Leave ? leave : question_ == Question::Restore ? restore : all;
  const int buttons = question_ == Question::Restore ? 2 : 3;
  for (int i = 0; i < buttons; ++i) {
    c.brushColor = Highlight;
    c.fillRect({ButtonLeft[i], buttonTop(), ButtonLeft[i] + ButtonWidth, buttonTop() + ButtonHeight});
    // A half-width character is half as wide as the text is high, so "S: Save" takes 7 *
    // TextHeight / 2 pixels. The label is centred by that width.
    const int width = static_cast<int>(std::string(labels[i]).size()) * TextHeight / 2;
    write(c, ButtonLeft[i] + (ButtonWidth - width) / 2, buttonTop() + 6, labels[i], Text, Highlight);
  }
}

// The box grows with kHelp, so a new line there needs no change here. A line starting with a space
// is drawn as an entry, any other in the heading colour.
void EditorScreen::drawHelp() {
  TCanvas& c = picture_.canvas();
  const int top = 8, height = static_cast<int>(std::size(kHelp)) * LineHeight + 12;
  c.brushColor = Heading;
  c.fillRect({8, top, WindowWidth - 8, top + height});
  frame({8, top, WindowWidth - 8, top + height}, Cursor, 2);
  int y = top + 6;
  for (const char* line : kHelp) {
    write(c, 20, y, line, line[0] == ' ' ? Text : Cursor, Heading);
    y += LineHeight;
  }
}

// True means the caller may leave at once. False means a question is up; if the player then
// chooses to leave, answer calls onLeave itself. Callers therefore call onLeave only on true.
bool EditorScreen::requestLeave() {
  if (question_ == Question::Restore || question_ == Question::Backups) return false;  // answer that one first
  if (!edit_.modified()) {
    // Found work that was neither restored nor discarded keeps its backup, so it can be offered
    // again the next time.
    if (!found_) backup_.remove();
    return true;
  }
  help_ = false;
  question_ = Question::Leave;
  message_ = "Not saved: S saves and leaves, D leaves without saving, C stays.";
  refresh();
  return false;
}

// The rule of requestLeave for an unmodified stage, without asking anything. Unsaved or still
// unanswered work keeps its backup.
void EditorScreen::finish() {
  if (!edit_.modified() && !found_) backup_.remove();
}

// Applies a choice made elsewhere to this stage's found work, as if its own Restore question had
// been answered. It does nothing when no work was found, and leaves redrawing to the caller.
void EditorScreen::answerBackup(char choice) {
  if (!found_) return;
  question_ = Question::Restore;
  answer(choice);
}

// Takes the place of any question already up, this stage's own Restore included. found_ is
// untouched, so the answer 'c' can come back to that question.
void EditorScreen::askAboutBackups(std::vector<std::string> names) {
  backupNames_ = std::move(names);
  help_ = false;
  question_ = Question::Backups;
  message_ = "R brings back every stage's unsaved work, D discards it all, C asks on each stage.";
  refresh();
}


// The question is closed before the choice is acted on, so one that a callback opens stays open.
// The choices are 's', 'r', 'd' and 'c'; anything unmatched falls to the last branch, which
// changes nothing in the stage.
void EditorScreen::answer(char choice) {
  const Question q = question_;
  question_ = Question::None;
  if (q == Question::Backups) {
    // Later: each stage asks on its own, this one at once.
    if (choice == 'c' && found_) question_ = Question::Restore;
    if (onBackupsAnswer) onBackupsAnswer(choice);
    return;
  }
  if (q == Question::Restore) {
    if (choice == 'r' && found_) {
      // This moves the revision on, so when the answer came through handle, afterChange writes the
      // restored work to the backup again.
      edit_.replaceAll(*found_);
      found_.reset();  // the backup holds the work being edited now
      message_ = "Brought back the unsaved work from " + backup_.path() + " (Ctrl+Z takes it back).";
    } else if (choice == 'd') {
      backup_.remove();
      found_.reset();
      message_ = "Discarded the backup " + backup_.path() + ".";
    } else {
      // found_ stays set here, which is what keeps requestLeave and finish from removing the
      // backup.
      message_ = "The backup stays in " + backup_.path() + " until the next change or save.";
    }
    return;
  }
  if (choice == 's') {
    save();
    // A save that failed leaves the stage modified, so the editor stays open with the reason in
    // the message.
    if (!edit_.modified() && onLeave) onLeave();
  } else if (choice == 'd') {
    backup_.remove();
    message_ = "Left without saving.";
    if (onLeave) onLeave();
  } else {
    message_ = "Still editing: nothing was saved.";
  }
}

bool EditorScreen::handleQuestion(const WindowInput& in) {
  const bool leave = question_ == Question::Leave, restore = question_ == Question::Restore;
  if (in.type == WindowInput::Type::KeyDown) {
    // A held key must not answer: the Escape that opened the Leave question would cancel it again
    // with its first repeat.
    if (in.repeat) return false;
    switch (in.key) {
      case InputKey::S: if (leave) answer('s'); return true;
      case InputKey::R: if (!leave) answer('r'); return true;
      case InputKey::D: answer('d'); return true;
      case InputKey::C:
      case InputKey::Escape: answer('c'); return true;
      default: return false;
    }
  }
  if (in.type != WindowInput::Type::MouseDown || in.button != 1) return false;
  if (in.y < buttonTop() || in.y >= buttonTop() + ButtonHeight) return false;
  const char choices[3][3] = {{'s', 'd', 'c'}, {'r', 'd', 'c'}, {'r', 'd', 'c'}};
  for (int i = 0; i < 3; ++i)
    if (in.x >= ButtonLeft[i] && in.x < ButtonLeft[i] + ButtonWidth) {
      // Restore has only two buttons, so a click where the third would be is ignored. Its 'c' can
      // be given only by key.
      if (restore && i == 2) return false;
      answer(choices[leave ? 0 : restore ? 1 : 2][i]);
      return true;
    }
  return false;
}

// --- Editing -----------------------------------------------------------------------------------

bool EditorScreen::handle(const WindowInput& input) {
  // Returns whether the input was used and the picture may have changed. While a question or the
  // help is up, the editing code sees no input at all.
  if (playing_ || input.type == WindowInput::Type::Text) return false;
  // A key ends a drag whose button-up never came (it came outside the window).
  if (input.type == WindowInput::Type::KeyDown && (drag_ == Drag::Paint || drag_ == Drag::Clear)) {
    drag_ = Drag::None;
    edit_.endStep();
  }
  bool changed;
  if (question_ != Question::None) {
    changed = handleQuestion(input);
  } else if (help_) {
    changed = input.type == WindowInput::Type::KeyDown || input.type == WindowInput::Type::MouseDown;
    if (changed) help_ = false;
  } else {
    changed = input.type == WindowInput::Type::KeyDown ? handleKey(input) : handleMouse(input);
  }
  // Comes before refresh because a failed backup puts its reason into message_, which refresh then
  // draws.
  if (changed) afterChange();
  if (changed && !playing_) refresh();  // a play test that began draws the stage itself
  return changed;
}

// The work in progress goes to the backup after every change (a stage is a kilobyte), so a
// killed editor loses at most the change being made; a save or Discard removes it.
void EditorScreen::afterChange() {
  // Cursor moves and palette choices leave the revision as it was, so they cost no write.
  if (edit_.revision() == backupRevision_) return;
  // Noted before the write, so after a failure the next try comes with the next change and not
  // with each key or mouse move.
  backupRevision_ = edit_.revision();
  if (!edit_.modified()) return;  // back to the file as saved: the backup may still be the found one
  std::string why;
  if (!backup_.write(edit_.stage(), &why)) {
    message_ = "The backup " + backup_.path() + " cannot be written: " + why;
    return;
  }
  backupWritten_ = true;
  found_.reset();  // the backup holds this work now
}

// Returns the path of the backup holding this stage's unsaved work, found work still waiting for
// an answer included. An empty string means there was nothing to keep or that keeping it failed.
std::string EditorScreen::keepWork(std::string* why) {
  if (!backup_.active()) {
    if (why && edit_.modified()) *why = "another editor had the set open, this one kept no backups";
    return "";
  }
  if (edit_.modified()) {
    if (!backup_.write(edit_.stage(), why)) return "";
    backupWritten_ = true;
    return backup_.path();
  }
  return found_ ? backup_.path() : "";
}

void EditorScreen::choose(int index) {
  const int count = static_cast<int>(palette().size());
  // Wraps at both ends. In C++ the remainder of a negative number is negative, so count is added:
  // with 10 pieces, -1 gives -1 + 10 = 9, and 10 gives 0.
  setChosen(((index % count) + count) % count);
  firstRow_ = rowShowing(chosen_, firstRow_);
  const Piece& p = palette()[chosen_];
  message_ = std::string(layerName(p.layer)) + ": " + p.name;
}

// A turn given to one kind of actor is not the next kind's: another piece starts facing down.
void EditorScreen::setChosen(int index) {
  // Must compare before chosen_ is overwritten. Variants of the same kind keep the facing.
  if (palette()[index].kind != palette()[chosen_].kind) facing_ = DefaultFacing;
  chosen_ = index;
}

// Carries the palette over from another screen, while cursor, message and clip stay this screen's
// own. The members are set directly, since setChosen could reset the facing being copied.
void EditorScreen::takePalette(const EditorScreen& other) {
  chosen_ = other.chosen_;
  firstRow_ = other.firstRow_;
  facing_ = other.facing_;
}

void EditorScreen::chooseLayer(Layer layer) {
  setChosen(firstOf(layer));
  firstRow_ = 0;
  message_ = std::string(layerName(layer)) + ": " + palette()[chosen_].name;
}

// The footer says what was done and everything it took away or moved besides.
void EditorScreen::tell(const std::string& what) {
  message_ = what;
  const std::vector<std::string>& notes = edit_.notes();
  // Many at once (a fill over a busy corner) are counted: Ctrl+Z brings them all back.
  const std::size_t count = edit_.noteCount(), shown = count > 3 ? 2 : count;
  for (std::size_t i = 0; i < shown; ++i) message_ += (i == 0 ? "; " : ", ") + notes[i];
  if (shown < count) message_ += " and " + std::to_string(count - shown) + " more pieces taken away or moved (Ctrl+Z undoes)";
  message_ += ".";
}

void EditorScreen::placeAt(int x, int y) {
  const Piece& p = palette()[chosen_];
  // When place changes nothing, the old message stays.
  if (edit_.place(x, y, p, facing_)) tell(std::string("Placed ") + p.name + " at " + cellName(x, y));
}

void EditorScreen::clearAt(int x, int y) {
  if (edit_.clear(x, y)) tell("Cleared " + cellName(x, y) + " to " + groundName(edit_.stage().floorAt(x, y).variant, stage::kFloor));
}

// The piece on top of the cell: its actor, else its item, else its ground.
void EditorScreen::pick(int x, int y) {
  const stage::StageData& s = edit_.stage();
  const std::vector<Piece>& pieces = palette();
  // Gives the palette index or -1. Actors are matched by kind alone, as their variant plays no
  // part.
  auto find = [&](Layer layer, std::uint8_t kind, std::uint8_t variant) {
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
      if (pieces[i].layer == layer && pieces[i].kind == kind && (layer == Layer::Actor || pieces[i].variant == variant))
        return i;
    return -1;
  };
  int index = -1;
  const int actor = edit_.actorAt(x, y);
  if (actor >= 0) index = find(Layer::Actor, s.actors[actor].kind, 0);
  // Each step runs only when the one before found nothing, so an actor whose kind is not in the
  // palette falls through to the item and then to the ground.
  if (index < 0 && s.itemAt(x, y).kind != stage::kNone) index = find(Layer::Item, s.itemAt(x, y).kind, s.itemAt(x, y).variant);
  if (index < 0) {
    const stage::Code& g = s.floorAt(x, y);
    // A plain wall that joins its neighbours as the joining wall would is taken for one: picked,
    // it goes on joining.
    const bool joined = g.kind == stage::kObstacle && g.variant < stage::kPlainWalls && g.variant == stage::joinedWallVariant(s, x, y);
    index = find(g.kind == stage::kFloor ? Layer::Floor : Layer::Obstacle, g.kind, joined ? kJoiningWall : g.variant);
  }
  if (index < 0) {
    message_ = "Nothing known to pick at " + cellName(x, y) + ".";
    return;
  }
  choose(index);
  // Has to follow choose, which may reset the facing. The layer is tested because the piece found
  // can be the item or ground beneath an unknown actor.
  if (actor >= 0 && palette()[index].layer == Layer::Actor) facing_ = s.actors[actor].facing & 3;
  message_ = "Picked " + std::string(pieces[index].name) + " from " + cellName(x, y) + ".";
}

// The actor under the cursor turns; with none there, the actor to be placed does.
void EditorScreen::turn(bool back) {
  if (edit_.turn(cursorX_, cursorY_, back)) {
    // The next actor placed takes over the facing of the one just turned.
    facing_ = edit_.stage().actors[edit_.actorAt(cursorX_, cursorY_)].facing;
    message_ = "Turned the actor at " + cellName(cursorX_, cursorY_) + " to face " + stage::facingName(facing_ & 3) + ".";
    return;
  }
  // Adding 3 and keeping the two lowest bits is one step back: 0 becomes 3. Adding 1 turns 3 into
  // 0.
  facing_ = (facing_ + (back ? 3 : 1)) & 3;
  message_ = std::string("Actors are placed facing ") + stage::facingName(facing_) + ".";
}

// Ctrl+Delete: the actor records no cell holds, those starting outside the grid, taken out.
void EditorScreen::dropOffGrid() {
  const std::vector<std::pair<int, int>> cells = edit_.dropOffGrid();
  if (cells.empty()) {
    message_ = "No actor record starts outside the grid.";
    return;
  }
  message_ = "Took out " + std::to_string(cells.size()) + (cells.size() == 1 ? " actor record" : " actor records") +
             " starting outside the grid:";
  for (const auto& [x, y] : cells) message_ += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  message_ += " (Ctrl+Z undoes).";
}

void EditorScreen::save() {
  const StageEdit::SaveResult r = edit_.save(path_);
  message_ = r.message;
  // The backup and the found work go only once the file is written. After a failed save both are
  // still there.
  if (r.saved) {
    backup_.remove();
    found_.reset();
    backupWritten_ = false;
  }
}

void EditorScreen::play(bool fromCursor) {
  // A copy, so moving the player to the cursor for one test does not touch the stage being edited.
  stage::StageData s = edit_.stage();
  if (fromCursor) {
    StageEdit moved(s);
    const int other = moved.actorAt(cursorX_, cursorY_);
    // The player's own cell is allowed: only another kind of actor there, or ground that is no
    // floor, stops the test.
    if (s.floorAt(cursorX_, cursorY_).kind != stage::kFloor ||
        (other >= 0 && s.actors[other].kind != stage::kPlayer)) {
      message_ = "Cannot play from " + cellName(cursorX_, cursorY_) + ": the player starts on a floor cell nobody else starts on.";
      return;
    }
    auto player = std::find_if(s.actors.begin(), s.actors.end(), [](const auto& a) { return a.kind == stage::kPlayer; });
    if (player == s.actors.end()) {
      // With no player to move, the refusal comes from the broken rules of the stage itself.
      message_ = refusal(stage::checkStage(s));
      return;
    }
    player->x = static_cast<std::int8_t>(cursorX_);
    player->y = static_cast<std::int8_t>(cursorY_);
  }
  // Checked after the move, so the rules are judged on exactly the stage that is handed to onPlay.
  if (const std::vector<stage::Problem> broken = stage::checkStage(s); !broken.empty()) {
    message_ = refusal(broken);
    return;
  }
  if (onPlay) onPlay(s);
}

void EditorScreen::copyMarked(bool cutToo) {
  int x0 = cursorX_, y0 = cursorY_, x1 = cursorX_, y1 = cursorY_;
  if (marked_) x0 = markX0_, y0 = markY0_, x1 = markX1_, y1 = markY1_;
  // Copied before the cut, which would otherwise leave only cleared cells to take. Without a
  // marked rectangle this is the single cell under the cursor.
  clip_ = edit_.copy(x0, y0, x1, y1);
  const std::string size = std::to_string(clip_->width) + " x " + std::to_string(clip_->height);
  // If the cut changed nothing, the cells are still in clip_ and the message says copied.
  if (cutToo && edit_.cut(x0, y0, x1, y1)) message_ = "Cut " + size + " cells (Ctrl+V pastes, Ctrl+Z puts them back).";
  else message_ = "Copied " + size + " cells: Ctrl+V pastes.";
}

void EditorScreen::startPaste() {
  if (!clip_) {
    message_ = "Nothing to paste: Ctrl+drag marks a rectangle, Ctrl+C copies it.";
    return;
  }
  // Set only here, after the test of clip_. pasteAt and drawOverlays rely on a clip being there
  // while this is true.
  pasting_ = true;
  message_ = "Pasting: click or Return places it at the cursor, Escape stops.";
}

void EditorScreen::pasteAt(int x, int y) {
  pasting_ = false;
  // stage_ may still hold the preview, so it is drawn again even when the paste changed nothing.
  drawnOnce_ = false;
  if (edit_.paste(x, y, *clip_))
    message_ = "Pasted " + std::to_string(clip_->width) + " x " + std::to_string(clip_->height) + " cells at " + cellName(x, y) + ".";
  else
    message_ = "The paste changed nothing.";
}

void EditorScreen::floodFill() {
  const Piece& p = palette()[chosen_];
  // Taken as a copy before the fill, since the message names the ground that was there and the
  // cell holds the new piece afterwards.
  const stage::Code area = edit_.stage().floorAt(cursorX_, cursorY_);
  if (p.layer != Layer::Floor && p.layer != Layer::Obstacle) {
    message_ = "Flood fill lays floors and obstacles: choose one first.";
    return;
  }
  if (edit_.floodFill(cursorX_, cursorY_, p, facing_))
    tell(std::string("Filled the ") + groundName(area.variant, area.kind) + " area at " + cellName(cursorX_, cursorY_) +
         " with " + p.name);
}

bool EditorScreen::handleCtrlKey(const WindowInput& in) {
  // Only undo and redo run on while the key is held; saving, cutting or asking to leave happens
  // once a press.
  if (in.repeat && in.key != InputKey::Z && in.key != InputKey::Y) return false;
  switch (in.key) {
    case InputKey::S: save(); return true;
    case InputKey::Delete: dropOffGrid(); return true;
    case InputKey::Z:
      if (in.shift ? edit_.redo() : edit_.undo()) message_ = in.shift ? "Redone." : "Undone.";
      else message_ = in.shift ? "Nothing to redo." : "Nothing to undo.";
      return true;
    case InputKey::Y: message_ = edit_.redo() ? "Redone." : "Nothing to redo."; return true;
    case InputKey::C: copyMarked(false); return true;
    case InputKey::X: copyMarked(true); return true;
    case InputKey::V: startPaste(); return true;
    case InputKey::Q:
      // When requestLeave has put up its question instead, returning true gets it drawn.
      if (requestLeave() && onLeave) onLeave();
      return true;
    case InputKey::Tab: chooseLayer(nextLayer(palette()[chosen_].layer, in.shift ? -1 : 1)); return true;
    default: return false;
  }
}

bool EditorScreen::handleKey(const WindowInput& in) {
  // Ctrl combinations are settled here entirely, so one that handleCtrlKey does not know never
  // acts as the plain key.
  if (in.ctrl) return handleCtrlKey(in);
  switch (in.key) {
    case InputKey::Left: cursorX_ = std::max(0, cursorX_ - 1); return true;
    // The cursor stays within 0 to kGrid - 1, which the cell lookups at the cursor depend on.
    case InputKey::Right: cursorX_ = std::min(stage::kGrid - 1, cursorX_ + 1); return true;
    case InputKey::Up: cursorY_ = std::max(0, cursorY_ - 1); return true;
    case InputKey::Down: cursorY_ = std::min(stage::kGrid - 1, cursorY_ + 1); return true;
    case InputKey::Tab: choose(chosen_ + (in.shift ? -1 : 1)); return true;
    case InputKey::PageDown: chooseLayer(nextLayer(palette()[chosen_].layer, 1)); return true;
    case InputKey::PageUp: chooseLayer(nextLayer(palette()[chosen_].layer, -1)); return true;
    case InputKey::R: turn(in.shift); return true;
    case InputKey::I: pick(cursorX_, cursorY_); return true;
    case InputKey::F: if (!in.repeat) floodFill(); return true;
    case InputKey::Space:
    case InputKey::Return:
      if (pasting_) pasteAt(cursorX_, cursorY_);
      else placeAt(cursorX_, cursorY_);
      return true;
    case InputKey::Delete: clearAt(cursorX_, cursorY_); return true;
    case InputKey::F1: help_ = true; return true;
    case InputKey::Escape:
      if (in.repeat) return false;
      // The first Escape only ends a paste or drops the mark; with neither there, it asks to
      // leave.
      if (pasting_ || marked_) {
        pasting_ = marked_ = false;
        drawnOnce_ = false;
        message_ = "Stopped.";
        return true;
      }
      if (requestLeave() && onLeave) onLeave();
      return true;
    case InputKey::F5:
    case InputKey::F6:
      if (in.repeat) return false;
      play(in.key == InputKey::F6);
      return true;
    default: return false;
  }
}

bool EditorScreen::cellAt(int px, int py, int& x, int& y) const {
  // x and y are left alone when the point is off the stage. The column is not clamped, so
  // StageWidth must not reach past kGrid columns.
  if (px < 0 || py < 0 || px >= StageWidth || py >= StageBottom) return false;
  // The top band, where only the top walls rise, counts as the top row.
  x = px / CellW;
  y = std::clamp((py - GroundTop) / CellH, 0, stage::kGrid - 1);
  if (py < GroundTop) y = 0;
  return true;
}

// The order of the tests matters: footer clicks first, then the end of a drag, which must be seen
// even off the stage, then the stage, the wheel and the panel.
bool EditorScreen::handleMouse(const WindowInput& in) {
  using T = WindowInput::Type;
  int x = 0, y = 0;
  const bool onStage = cellAt(in.x, in.y, x, y);
  // A click on a message longer than the footer shows its next page.
  if (in.type == T::MouseDown && in.button == 1 && drag_ == Drag::None && footerAt(in.x, in.y)) {
    const int pages = footerPages(message_);
    // After the last page comes the first again: with 3 pages, 2 goes to 0.
    if (pages > 1) messagePage_ = (messagePage_ + 1) % pages;
    return pages > 1;
  }
  // A drag ends when its button comes up, wherever the mouse is then.
  if (in.type == T::MouseUp || (in.type == T::MouseMove && drag_ != Drag::None && in.held == 0)) {
    // The cursor holds the last stage cell the mouse was on, so a fill or mark released off the
    // stage ends at that cell.
    const Drag ended = drag_;
    drag_ = Drag::None;
    switch (ended) {
      case Drag::Paint:
      // Closes the step that beginStep opened when the button went down.
      case Drag::Clear: edit_.endStep(); return true;
      case Drag::Fill: {
        const Piece& p = palette()[chosen_];
        if (edit_.fill(dragX_, dragY_, cursorX_, cursorY_, p, facing_))
          tell(std::string("Filled ") + cellName(std::min(dragX_, cursorX_), std::min(dragY_, cursorY_)) + " to " +
               cellName(std::max(dragX_, cursorX_), std::max(dragY_, cursorY_)) + " with " + p.name);
        return true;
      }
      case Drag::Mark:
        marked_ = true;
        markX0_ = dragX_, markY0_ = dragY_, markX1_ = cursorX_, markY1_ = cursorY_;
        message_ = "Marked " + cellName(std::min(markX0_, markX1_), std::min(markY0_, markY1_)) + " to " +
                   cellName(std::max(markX0_, markX1_), std::max(markY0_, markY1_)) + ": Ctrl+C copies, Ctrl+X cuts.";
        return true;
      case Drag::None: return false;
    }
  }
  if (onStage && in.type != T::Wheel) {
    // Worked out before the cursor is moved. A drag paints a cell only on entering it, and moves
    // within one cell report no change, so nothing is redrawn for them.
    const bool moved = x != cursorX_ || y != cursorY_;
    cursorX_ = x;
    cursorY_ = y;
    if (in.type == T::MouseMove) {
      if (moved && drag_ == Drag::Paint) placeAt(x, y);
      else if (moved && drag_ == Drag::Clear) clearAt(x, y);
      return moved;
    }
    if (in.type != T::MouseDown) return false;
    if (drag_ == Drag::Paint || drag_ == Drag::Clear) edit_.endStep();  // a lost button-up
    // Pressing another button during a fill or mark drag drops that drag without filling or
    // marking.
    drag_ = Drag::None;
    // Comes before the paste test, so a piece can be picked while a paste is waiting and the paste
    // goes on.
    if (in.button == 2) {
      pick(x, y);
      return true;
    }
    if (pasting_) {
      if (in.button == 1) pasteAt(x, y);
      else pasting_ = false, drawnOnce_ = false, message_ = "Stopped pasting.";
      return true;
    }
    dragX_ = x;
    dragY_ = y;
    if (in.button == 1 && in.shift) {
      drag_ = Drag::Fill;
      message_ = "Drag to the far corner of the rectangle to fill.";
    } else if (in.button == 1 && in.ctrl) {
      drag_ = Drag::Mark;
      marked_ = false;
      message_ = "Drag to the far corner of the rectangle to mark.";
    } else if (in.button == 1 || in.button == 3) {
      drag_ = in.button == 1 ? Drag::Paint : Drag::Clear;
      edit_.beginStep();
      // The first cell is done here, because the move code acts only on cells the mouse enters
      // later.
      if (in.button == 1) placeAt(x, y);
      else clearAt(x, y);
    }
    return true;
  }
  if (in.type == T::Wheel) {
    if (in.x < PanelLeft) return false;
    // The wheel scrolls the tab's own list: the tab lit is the one shown.
    const Layer layer = palette()[chosen_].layer;
    // Scrolling stops when the last row reaches the bottom: 20 rows with 8 showing allow 0 to 12.
    // A list shorter than the space gives a negative difference, which the inner max turns into 0.
    firstRow_ = std::clamp(firstRow_ - in.wheel, 0, std::max(0, paletteRows(layer) - ListRows));
    return true;
  }
  if (in.type != T::MouseDown || in.button != 1) return false;
  Layer layer;
  if (layerTabAt(in.x, in.y, layer)) {
    chooseLayer(layer);
    return true;
  }
  const int index = paletteIndexAt(in.x, in.y, firstRow_, palette()[chosen_].layer);
  // A click on the panel that hits neither a tab nor a piece does nothing and causes no redraw.
  if (index < 0) return false;
  choose(index);
  return true;
}

}  // namespace editor
