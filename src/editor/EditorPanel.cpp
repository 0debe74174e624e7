/*
 * Draws the panel to the right of the stage and tells which part of it a mouse position falls on.
 * drawPanel works down from the title through tabs, palette, piece, cell and set row, then
 * measures the footer from the bottom edge, and the broken rules get the room between. What it
 * shows comes from the PanelState passed in. The hit tests repeat the arithmetic of the drawing
 * with the same layout constants, so a change to one needs the matching change to the other.
 */
#include "editor/EditorPanel.h"

#include <algorithm>

#include "editor/EditorLayout.h"
#include "shell/FitText.h"
#include "game/graphics/ImageManager.h"
#include "platform/picture/Bitmap.h"

namespace editor {
namespace {

using namespace layout;

// The tabs from left to right. drawTabs, nextLayer and layerTabAt index this array with a fixed
// count of four, so another layer means changing those numbers and TabWidth too.
constexpr Layer kLayers[] = {Layer::Floor, Layer::Obstacle, Layer::Item, Layer::Actor};
constexpr int CharWidth = TextHeight / 2;  // the gothic font's half-width cells
constexpr int FooterLines = 4;
// (288 - 12) / 6 = 46 columns. The drawing and footerPages both wrap with this number, otherwise
// the page count would not match the lines shown.
constexpr int FooterColumns = (PanelWidth - 12) / CharWidth;

// Sets the font once for the canvas, which must outlive it. Each text sets both its colours again,
// because fill changes the brush in between.
class Writer {
 public:
  explicit Writer(TCanvas& c) : c_(c) {
    c_.font.name = "ＭＳ ゴシック";
    c_.font.height = TextHeight;
  }
  void text(int x, int y, const std::string& s, TColor color, TColor brush = Background) {
    c_.font.color = color;
    c_.brushColor = brush;
    c_.textOut(x, y, s);
  }
  // Word-wrapped lines of at most `width` pixels; returns the lines used (at most maxLines).
  int wrapped(int x, int y, int width, const std::string& s, TColor color, int maxLines, TColor brush = Background) {
    // At least one column, even when the width is less than a character.
    const int columns = std::max(1, width / CharWidth);
    const std::vector<std::string> all = wrappedLines(s, columns);
    const int lines = std::min(maxLines, static_cast<int>(all.size()));
    for (int i = 0; i < lines; ++i) {
      const bool cut = i == maxLines - 1 && i + 1 < static_cast<int>(all.size());
      text(x, y + i * LineHeight, cut ? shortened(all[i] + " ...", columns) : all[i], color, brush);
    }
    return lines;
  }

 private:
  TCanvas& c_;
};

void fill(TCanvas& c, const TRect& r, TColor color) {
  c.brushColor = color;
  c.fillRect(r);
}

// The mask keeps the facing within 0 to 3; 5 becomes 1.
const char* facingWord(int facing) { return stage::facingName(facing & 3); }

void drawTabs(TCanvas& c, Writer& w, Layer current) {
  for (int i = 0; i < 4; ++i) {
    const int x = PanelLeft + i * TabWidth;
    const bool on = kLayers[i] == current;
    const TColor brush = on ? Highlight : Heading;
    // The rectangle stops a pixel short of the next tab, which leaves a gap between neighbours.
    fill(c, {x, TabsTop, x + TabWidth - 1, TabsTop + TabHeight}, brush);
    const std::string name = layerName(kLayers[i]);
    // Centred by counting each byte as one half-width cell: a five-letter name is 30 pixels wide
    // and starts (72 - 30) / 2 = 21 pixels into the tab.
    w.text(x + (TabWidth - CharWidth * static_cast<int>(name.size())) / 2, TabsTop + 3, name, on ? Text : Dim, brush);
  }
}

void drawList(TBitmap& target, Writer& w, const PanelState& s, TZelkImageManager& images) {
  TCanvas& c = target.canvas();
  const std::vector<Piece>& pieces = palette();
  // The layer listed is that of the chosen piece; there is no separate record of the open tab, so
  // switching tabs means choosing a piece of another layer.
  const Layer layer = pieces[s.chosen].layer;
  for (int row = 0; row < ListRows; ++row)
    for (int col = 0; col < 2; ++col) {
      // Two pieces a row, counted within the layer: with firstRow 1, row 2 and column 1 give (1 +
      // 2) * 2 + 1 = 7. paletteIndexAt does the same sum for a click.
      const int local = (s.firstRow + row) * 2 + col;
      if (local >= layerSize(layer)) continue;
      const int index = firstOf(layer) + local;
      const Piece& p = pieces[index];
      const int x = PanelLeft + col * ColumnWidth, y = ListTop + row * RowHeight;
      const bool on = index == s.chosen;
      const TColor brush = on ? Highlight : Background;
      if (on) fill(c, {x + 1, y, x + ColumnWidth - 1, y + RowHeight}, brush);
      // Items and actors are shown on the carpet they stand on in the game.
      if (p.layer == Layer::Item || p.layer == Layer::Actor)
        drawChip(images.listForKind(stage::kFloor), &target, x + 4, y, 0);
      // Drawn after the carpet, so that an item or actor lies on top of it.
      drawChip(images.listForKind(p.kind), &target, x + 4, y, swatchChip(p, s.facing));
      // The text starts past the 32-pixel chip drawn at x + 4, which leaves 104 pixels, or 17
      // columns.
      w.wrapped(x + 39, y + 10, ColumnWidth - 40, p.name, on ? Text : Dim, 2, brush);
    }
}

std::string cellText(const PanelState& s) {
  const stage::StageData& st = *s.stage;
  const stage::Code& g = st.floorAt(s.cursorX, s.cursorY);
  std::string t = "(" + std::to_string(s.cursorX) + ", " + std::to_string(s.cursorY) + ") " + groundName(g.variant, g.kind);
  const stage::Code& item = st.itemAt(s.cursorX, s.cursorY);
  if (item.kind != stage::kNone) t += ", " + std::string(itemName(item.variant, item.kind));
  // The search does not stop at the first match: several actors on one cell, itself something the
  // rules may object to, are all named.
  for (const stage::ActorRecord& a : st.actors)
    if (a.x == s.cursorX && a.y == s.cursorY) {
      // Both names can be null for a record with unknown values, and a null pointer must not be
      // added to a string. The facing is not masked here, so a bad one shows as "?" instead of
      // passing for a real one.
      const char* name = stage::actorPieceName(a.kind);
      const char* facing = stage::facingName(a.facing);
      t += std::string(", ") + (name ? name : "unknown actor") + " " + (facing ? facing : "?");
    }
  return t;
}

// The cells of one rule broken in one way, named together: "border-closed (1, 0) (2, 0): ...".
struct RuleLine {
  std::string rule, detail;
  std::vector<std::pair<int, int>> cells;
};

// Groups by rule and detail together, in the order first met. A problem without a cell still gets
// its line, with an empty cell list.
std::vector<RuleLine> ruleLines(const std::vector<stage::Problem>& problems) {
  std::vector<RuleLine> lines;
  for (const stage::Problem& p : problems) {
    auto same = std::find_if(lines.begin(), lines.end(), [&](const RuleLine& l) { return l.rule == p.rule && l.detail == p.detail; });
    // insert may move the vector's storage, so the iterator it returns replaces the old one before
    // the cell is added.
    if (same == lines.end()) same = lines.insert(lines.end(), {p.rule, p.detail, {}});
    if (p.atCell) same->cells.push_back({p.x, p.y});
  }
  return lines;
}

// With eight cells, six are named and "and 2 more cells" follows.
std::string lineText(const RuleLine& l) {
  constexpr std::size_t Named = 6;  // cells named; the rest are counted (all are framed)
  std::string t = l.rule;
  for (std::size_t i = 0; i < l.cells.size() && i < Named; ++i)
    t += " (" + std::to_string(l.cells[i].first) + ", " + std::to_string(l.cells[i].second) + ")";
  if (l.cells.size() > Named) t += " and " + std::to_string(l.cells.size() - Named) + " more cells";
  return t + ": " + l.detail;
}

// Every rule broken, each in its colour and wrapped whole; when the room runs out, the last line
// counts what did not fit.
void drawRules(Writer& w, const std::vector<stage::Problem>& problems, int top, int bottom) {
  if (problems.empty()) {
    w.text(PanelLeft + 6, top, "Every rule kept: ready to save and play.", Good);
    return;
  }
  const std::vector<RuleLine> lines = ruleLines(problems);
  // This counts single problems, while the lines below are grouped, so the number can be larger
  // than the number of lines.
  w.text(PanelLeft + 6, top, std::to_string(problems.size()) + (problems.size() == 1 ? " rule broken" : " rules broken") +
                                 " (framed in the line's colour):", Bad);
  int y = top + LineHeight;
  // Must use the same width as the wrapped call below, or the lines reckoned here would differ
  // from those drawn.
  const int perLine = (PanelWidth - 16) / CharWidth;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string text = lineText(lines[i]);
    const int needs = static_cast<int>(wrappedLines(text, perLine).size());
    // With 60 pixels left there are 60 / 14 = 4 lines, and 3 when another rule follows.
    const int room = (bottom - y) / LineHeight - (i + 1 < lines.size() ? 1 : 0);  // keep a line for "and N more"
    // The first rule is drawn however long it is, cut to the room there is, so the panel never
    // shows just a count.
    if (needs > room && i > 0) {
      w.text(PanelLeft + 10, y, "and " + std::to_string(lines.size() - i) + " more (F5 or Ctrl+S names them all)", Dim);
      return;
    }
    // Moves down by the lines really used; at least one is allowed even when no room is left.
    y += LineHeight * w.wrapped(PanelLeft + 10, y, PanelWidth - 16, text, ruleColor(lines[i].rule), std::max(1, room));
  }
}

// A set's stages in a row of numbered boxes, green when playable, red when a rule is broken;
// the one edited framed; then the broken ones (setRowWords).
void drawSet(TCanvas& c, Writer& w, const SetView& set, int y) {
  w.text(PanelLeft + 6, y, "Set:", Dim);
  int x = PanelLeft + 36;
  bool broken = false;
  for (std::size_t i = 0; i < set.names.size(); ++i) {
    // playable runs parallel to names and must be at least as long.
    const bool ok = set.playable[i];
    fill(c, {x, y - 1, x + 18, y + LineHeight - 1}, ok ? Good : Bad);
    if (static_cast<int>(i) == set.current) {
      fill(c, {x - 2, y + LineHeight, x + 20, y + LineHeight + 2}, Cursor);
    }
    w.text(x + 6, y, std::to_string(i + 1), Background, ok ? Good : Bad);
    // A box is 18 pixels wide with 4 between boxes.
    x += 22;
    broken = broken || !ok;
  }
  // The words get what the boxes leave: after five boxes x is 658, so (800 - 658 - 8) / 6 = 22
  // columns.
  w.text(x + 4, y, setRowWords(set, (WindowWidth - x - 8) / CharWidth), broken ? Bad : Good);
}

}  // namespace

TColor ruleColor(const std::string& rule) {
  // Each rule a colour of its own (0xBBGGRR): the border orange, what cannot be reached red.
  static const std::pair<const char*, TColor> colours[] = {
      {stage::rule::kBorderClosed, 0x3A9CFF}, {stage::rule::kReachable, Bad},         {stage::rule::kPapers, 0xFFE040},
      {stage::rule::kTeaSet, 0xFF70E0},       {stage::rule::kItemOnFloor, 0xB090FF},  {stage::rule::kActorOnFloor, 0xFF9C3A},
      {stage::rule::kActorAlone, 0xFFFFFF},   {stage::rule::kOnePlayer, 0x40E0FF},     {stage::rule::kEnemyLimit, 0x40F0A0},
  };
  // Compares the text of the names, not the pointers.
  for (const auto& [name, colour] : colours)
    if (rule == name) return colour;
  return Bad;  // the codes and records
}

// Gives the chip number of a piece within its kind's image list. An item of variant 2 shows chip
// 8, the first of its four frames; an actor with facing 3 shows chip 12.
int swatchChip(const Piece& piece, int facing) {
  switch (piece.layer) {
    case Layer::Floor:
    case Layer::Obstacle: return piece.variant == kJoiningWall ? 10 : piece.variant;  // shown as a wall joining E W
    case Layer::Item:  // four frames per look; papers and the cup have one look
      return piece.kind == stage::kPaper || piece.kind == stage::kYunomi ? 0 : piece.variant * 4;
    case Layer::Actor: return (facing & 3) * 4;  // standing, facing its way
  }
  return 0;
}

// Rounded up, so an odd last piece has a row: 7 pieces take 4 rows.
int paletteRows(Layer layer) { return (layerSize(layer) + 1) / 2; }

Layer nextLayer(Layer layer, int step) {
  int i = 0;
  while (kLayers[i] != layer) ++i;
  // The remainder of a negative number is negative in C++, hence the added 4: one step back from
  // the first layer is (-1 + 4) % 4 = 3, the last.
  return kLayers[((i + step) % 4 + 4) % 4];
}

// Scrolls as little as possible: a row above the view becomes the first, one below becomes the
// last. With firstRow 0, a piece in row 6 gives 6 - 4 + 1 = 3, so rows 3 to 6 show.
int rowShowing(int index, int firstRow) {
  const int row = (index - firstOf(palette()[index].layer)) / 2;
  if (row < firstRow) return row;
  if (row >= firstRow + ListRows) return row - ListRows + 1;
  return firstRow;
}

int paletteIndexAt(int x, int y, int firstRow, Layer layer) {
  // The bounds come first because integer division rounds towards zero: 10 pixels above the list
  // would otherwise count as row 0.
  if (x < PanelLeft || x >= WindowWidth || y < ListTop || y >= ListBottom) return -1;
  const int local = (firstRow + (y - ListTop) / RowHeight) * 2 + (x - PanelLeft) / ColumnWidth;
  return local < layerSize(layer) ? firstOf(layer) + local : -1;
}

bool layerTabAt(int x, int y, Layer& layer) {
  if (x < PanelLeft || x >= WindowWidth || y < TabsTop || y >= TabsTop + TabHeight) return false;
  // Set only when the point is on the tabs; the caller's layer is otherwise unchanged. The min
  // keeps the index in the array should the panel's width not divide evenly by four.
  layer = kLayers[std::min(3, (x - PanelLeft) / TabWidth)];
  return true;
}

void drawPanel(TBitmap& target, const PanelState& s, TZelkImageManager& images) {
  TCanvas& c = target.canvas();
  Writer w(c);
  fill(c, {PanelLeft, 0, WindowWidth, WindowHeight}, Background);
  fill(c, {PanelLeft, 0, WindowWidth, TabsTop - 2}, Heading);
  w.wrapped(PanelLeft + 6, 3, PanelWidth - 12, s.title, Text, 1, Heading);
  // While a stage is being played the panel ends here, before the stage and the problems are read.
  // Past this point both pointers must be set; only the set may be null.
  if (s.playing) {
    w.wrapped(PanelLeft + 6, TabsTop + 8, PanelWidth - 12, s.playingText, Text, 1);
    w.text(PanelLeft + 6, TabsTop + 8 + LineHeight, "Escape comes back to the editor.", Dim);
    return;
  }
  const Piece& chosen = palette()[s.chosen];
  drawTabs(c, w, chosen.layer);
  drawList(target, w, s, images);

  int y = ListBottom + 4;
  std::string piece = std::string("Piece: ") + chosen.name;
  if (chosen.layer == Layer::Actor) piece += std::string(", facing ") + facingWord(s.facing);
  w.wrapped(PanelLeft + 6, y, PanelWidth - 12, piece, Text, 1);
  y += LineHeight;
  w.wrapped(PanelLeft + 6, y, PanelWidth - 12, "Cell " + cellText(s), Dim, 1);
  y += LineHeight + 4;
  if (s.set) {
    drawSet(c, w, *s.set, y);
    y += LineHeight + 6;
  }

  // From the bottom: the message (a second line only when it needs one), the keys, the rules.
  // Up to four lines: what an edit took away is never cut off (the footer gives way to the rules).
  // A longer message is shown three lines a page, a click on it turns the page.
  const std::vector<std::string> lines = wrappedLines(s.message, FooterColumns);
  const int pages = footerPages(s.message);
  // An empty message still takes one line, so the keys stay where they are when a one-line message
  // comes or goes.
  const int messageLines = pages > 1 ? FooterLines : std::clamp(static_cast<int>(lines.size()), 1, FooterLines);
  // Two lines of keys and the message: one message line gives 432 - 3 * 14 - 2 = 388, four give
  // 346.
  const int helpTop = WindowHeight - (2 + messageLines) * LineHeight - 2;
  drawRules(w, *s.problems, y, helpTop - 2);
  fill(c, {PanelLeft, helpTop - 1, WindowWidth, helpTop}, Heading);
  w.text(PanelLeft + 6, helpTop + 1, "Click, drag: paint   Right: clear   F1: help", Dim);
  w.text(PanelLeft + 6, helpTop + 1 + LineHeight, "Ctrl+S save  Ctrl+Z undo  F5/F6 play", Dim);
  const int top = helpTop + 1 + 2 * LineHeight;
  if (pages == 1) {
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) w.text(PanelLeft + 6, top + i * LineHeight, lines[i], Text);
    return;
  }
  // The page asked for may lie beyond a message that has since become shorter; it then shows the
  // last one.
  const int page = std::clamp(s.messagePage, 0, pages - 1);
  for (int i = 0; i < FooterLines - 1; ++i)
    if (const std::size_t at = static_cast<std::size_t>(page * (FooterLines - 1) + i); at < lines.size())
      w.text(PanelLeft + 6, top + i * LineHeight, lines[at], Text);
  w.text(PanelLeft + 6, top + (FooterLines - 1) * LineHeight,
         "Page " + std::to_string(page + 1) + "/" + std::to_string(pages) + ": click here for the next", Dim);
}

// Tries the fullest wording first: numbers with names, then "broken: 2, 4", then "2 broken". When
// even the count is too wide, the first wording is cut to fit.
std::string setRowWords(const SetView& set, int columns) {
  std::string names, numbers;
  int count = 0;
  for (std::size_t i = 0; i < set.names.size(); ++i) {
    if (set.playable[i]) continue;
    ++count;
    names += (names.empty() ? "" : ", ") + std::to_string(i + 1) + " " + set.names[i];
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(i + 1);
  }
  // "all playable" is exactly 12 characters.
  if (count == 0) return columns >= 12 ? "all playable" : "all ok";
  for (const std::string& words : {"broken: " + names, "broken: " + numbers, std::to_string(count) + " broken"})
    if (columnsOf(words) <= columns) return words;
  return shortened("broken: " + names, columns);
}

int footerPages(const std::string& message) {
  const int lines = static_cast<int>(wrappedLines(message, FooterColumns).size());
  // Four lines fit without paging. Beyond that a page holds three, as its last line tells the page
  // number, and the division rounds up: 5 lines give (5 + 2) / 3 = 2 pages.
  return lines <= FooterLines ? 1 : (lines + FooterLines - 2) / (FooterLines - 1);
}

// Starts at 432 - 56 - 1 = 375, where drawPanel puts the first line of a paged message.
bool footerAt(int x, int y) { return x >= PanelLeft && y >= WindowHeight - FooterLines * LineHeight - 1 && y < WindowHeight; }

}  // namespace editor
