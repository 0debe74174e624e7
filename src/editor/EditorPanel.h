#pragma once
#include <string>
#include <vector>

#include "editor/Palette.h"
#include "platform/picture/Color.h"
#include "stagefile/StageCheck.h"
#include "stagefile/StageData.h"

class TBitmap;
class TZelkImageManager;

// The panel beside the stage: the palette with every piece and its name, the piece chosen,
// the cell under the cursor, the rules the stage breaks, the keys and the last message.
namespace editor {

// The stages of a set as the panel lists them: each one's file and whether it keeps every rule.
struct SetView {
  std::vector<std::string> names;
  std::vector<bool> playable;
  int current = -1;
};

struct PanelState {
  const stage::StageData* stage = nullptr;
  const std::vector<stage::Problem>* problems = nullptr;
  std::string title;  // the file's name, with a mark when changed since read or saved
  int chosen = 0;     // palette index
  int facing = 1;     // for actors placed
  int firstRow = 0;   // the palette row shown at the top
  int cursorX = 0, cursorY = 0;
  std::string message;
  int messagePage = 0;  // the page shown of a message longer than the footer
  bool playing = false;
  std::string playingText;  // what is played, said while playing
  const SetView* set = nullptr;  // a set's stages, or null for one stage file
};

// The words beside the set row's boxes in `columns`: the broken stages by number and name, else
// by number, else counted ("3 broken"); the boxes show which.
std::string setRowWords(const SetView& set, int columns);

// The colour a broken rule's lines are written in and its cells framed in on the stage.
TColor ruleColor(const std::string& rule);

void drawPanel(TBitmap& target, const PanelState& state, TZelkImageManager& images);

// The pages the footer shows the message in (1 when it fits), and whether a panel position
// is on the footer's message (a click there turns its page).
int footerPages(const std::string& message);
bool footerAt(int x, int y);

// The list shows the pieces of the chosen piece's tab (layer) alone, two to a row.
// What lies at a panel position: a palette index (or -1), a layer tab (or false).
int paletteIndexAt(int x, int y, int firstRow, Layer layer);
bool layerTabAt(int x, int y, Layer& layer);
// The rows a tab's list has, and the first row that shows `index` when the list starts at firstRow.
int paletteRows(Layer layer);
int rowShowing(int index, int firstRow);
// The tab after (step 1) or before (step -1) this one, round.
Layer nextLayer(Layer layer, int step);

// The chip a piece is drawn with from its image list (the chip layout of the sheets).
int swatchChip(const Piece& piece, int facing);

}  // namespace editor
