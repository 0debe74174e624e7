/*
 * Holds a stage in memory and changes it by small recorded changes that undo and redo replay. Each
 * public edit runs inside edit(), which opens a step, lets the placing helpers work and closes it
 * again. Those helpers end in setGround, setItem, setActor, insertActor and eraseActor, which
 * record a Change in current_ and alter stage_ together. They need an open step, because the next
 * outermost open() throws away whatever current_ holds. The outermost close() moves the step to
 * undo_ under a new revision number, and modified() compares that number with the one last saved.
 */
#include "editor/StageEdit.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <sys/stat.h>

namespace editor {
namespace {

bool inGrid(int x, int y) { return x >= 0 && y >= 0 && x < stage::kGrid && y < stage::kGrid; }
// Row by row: (5, 1) gives kGrid + 5. There is no range check, so callers test inGrid() first.
int cellIndex(int x, int y) { return y * stage::kGrid + x; }

// Items the rules allow once per stage: the same one placed again moves.
bool sameSingleItem(const stage::Code& a, const stage::Code& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case stage::kShortcake:
    case stage::kYunomi: return true;
    // One of each variant is allowed: two different papers can both stay, the same paper placed
    // again moves.
    case stage::kPaper:
    case stage::kTyaki: return a.variant == b.variant;
    default: return false;
  }
}

std::string the(const char* name) { return std::string("the ") + name; }

}  // namespace

std::string cellName(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

StageEdit::StageEdit(stage::StageData start) : stage_(std::move(start)) {
  // actorAt() and removeActorsAt() take a count of zero to mean nobody is there, so the counts
  // must match the records from the start.
  for (const stage::ActorRecord& a : stage_.actors) count(a, 1);
}

void StageEdit::count(const stage::ActorRecord& a, int delta) {
  // Records outside the grid are not counted. A delta of -1 wraps to the largest unsigned value,
  // and adding that takes one away: 1 becomes 0.
  if (inGrid(a.x, a.y)) onCell_[cellIndex(a.x, a.y)] += static_cast<std::uint32_t>(delta);
}

std::optional<StageEdit> StageEdit::open(const std::string& path, std::string* why) {
  struct stat st {};
  // Only a missing name starts a new stage. Any other failure goes on to loadFile() for its
  // reason, and so does a link to a missing file, since lstat looks at the link itself.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    StageEdit edit(newStage());
    edit.savedRevision_ = ~std::uint64_t{0};  // never written: a new stage counts as changed
    return edit;
  }
  std::optional<stage::StageData> read = stage::loadFile(path, why);
  if (!read) return std::nullopt;
  return StageEdit(std::move(*read));
}

int StageEdit::actorAt(int x, int y) const {
  if (!inGrid(x, y) || onCell_[cellIndex(x, y)] == 0) return -1;
  // When several records share the cell, the first in the file's order is the answer.
  for (std::size_t i = 0; i < stage_.actors.size(); ++i)
    if (stage_.actors[i].x == x && stage_.actors[i].y == y) return static_cast<int>(i);
  return -1;
}

std::uint8_t StageEdit::floorVariant() const {
  std::array<int, stage::kFloorVariants> count{};
  for (const stage::Code& c : stage_.floors)
    if (c.kind == stage::kFloor && c.variant < stage::kFloorVariants) ++count[c.variant];
  // max_element gives the first of equal counts, so counts of 2, 5, 5 choose variant 1, and a
  // stage with no floor at all gives 0.
  return static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
}

// --- Steps ---------------------------------------------------------------------------------

void StageEdit::beginStep() { open(); }
void StageEdit::endStep() { close(); }

void StageEdit::open() {
  // Only the outermost open() starts a fresh step. An edit made between beginStep() and endStep()
  // finds the depth above 0 and adds to the step already there.
  if (depth_++ == 0) {
    current_ = {};
    notes_.clear();
    noteCount_ = 0;
  }
}

// A step that changed nothing leaves no trace in the history.
void StageEdit::close() {
  if (--depth_ > 0) return;
  // Returning here also keeps redo_ and the revision, so an edit without effect does not cost the
  // user the steps that could be redone.
  if (current_.changes.empty()) return;
  current_.before = revision_;
  // Numbers are not reused. After steps 1, 2, 3 and one undo the revision is 2, and the next edit
  // gets 4, so a stage saved as 3 is not mistaken for the different one made now.
  current_.after = revision_ = nextRevision_++;
  current_.changes.shrink_to_fit();
  undo_.push_back(std::move(current_));
  current_ = {};
  // The undone steps hold indexes and old values of a stage that this new step has just changed,
  // so they can no longer be replayed.
  redo_.clear();
}

void StageEdit::note(std::string text) {
  // Notes held back by cut() and paste() are not counted either.
  if (!noting_) return;
  ++noteCount_;
  if (notes_.size() < 64) notes_.push_back(std::move(text));
}

// Replays one change without recording it. The index is a cell for Ground and Item, and a position
// in the actor list for the other three.
void StageEdit::apply(const Change& c, bool forward) {
  using W = Change::What;
  auto& actors = stage_.actors;
  switch (c.what) {
    case W::Ground: stage_.floors[c.index] = forward ? c.codeAfter : c.codeBefore; break;
    case W::Item: stage_.items[c.index] = forward ? c.codeAfter : c.codeBefore; break;
    case W::ActorSet:
      // The record may change cells, so the old cell is counted down before the overwrite and the
      // new one up after it.
      count(actors[c.index], -1);
      actors[c.index] = forward ? c.actorAfter : c.actorBefore;
      count(actors[c.index], 1);
      break;
    case W::ActorInsert:
      if (forward) actors.insert(actors.begin() + c.index, c.actorAfter), count(c.actorAfter, 1);
      else actors.erase(actors.begin() + c.index), count(c.actorAfter, -1);
      break;
    case W::ActorErase:
      if (forward) actors.erase(actors.begin() + c.index), count(c.actorBefore, -1);
      else actors.insert(actors.begin() + c.index, c.actorBefore), count(c.actorBefore, 1);
      break;
  }
}

bool StageEdit::undo() {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // Last change first: an actor index fits only the list as it was when the change was made.
  // Records erased at 5 and then 2 must return at 2 and then 5. A cell changed twice also ends on
  // its oldest value this way.
  for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) apply(*c, false);
  revision_ = step.before;
  redo_.push_back(std::move(step));
  // The notes tell of the last edit, which no longer describes the stage.
  notes_.clear();
  noteCount_ = 0;
  return true;
}

bool StageEdit::redo() {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  // In the order first made, so that each actor index meets the same list as then.
  for (const Change& c : step.changes) apply(c, true);
  revision_ = step.after;
  undo_.push_back(std::move(step));
  notes_.clear();
  noteCount_ = 0;
  return true;
}

std::size_t StageEdit::historyBytes() const {
  std::size_t bytes = 0;
  // Counts the room each list of changes has reserved, which is why close() shrinks it first.
  for (const auto* list : {&undo_, &redo_})
    for (const Step& s : *list) bytes += sizeof(Step) + s.changes.capacity() * sizeof(Change);
  return bytes;
}

// --- The changes every edit is made of -------------------------------------------------------

void StageEdit::setGround(int x, int y, stage::Code code, bool rejoin) {
  const int i = cellIndex(x, y);
  const stage::Code before = stage_.floors[i];
  // Recording nothing for an equal code is what lets edit() report no change and close() drop the
  // step.
  if (before == code) return;
  current_.changes.push_back({Change::What::Ground, static_cast<std::uint32_t>(i), before, code, {}, {}});
  stage_.floors[i] = code;
  // The new code must already be in place, since the joins are worked out from the stage. A wall
  // exchanged for another wall leaves the neighbours alone.
  if (rejoin && stage::joinsWalls(before) != stage::joinsWalls(code)) rejoinAround(x, y);
}

// The plain walls beside a cell that became or stopped being a wall take their new joins.
void StageEdit::rejoinAround(int x, int y) {
  const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
  for (int d = 0; d < 4; ++d) {
    const int nx = x + dx[d], ny = y + dy[d];
    if (!inGrid(nx, ny)) continue;
    const stage::Code& c = stage_.floorAt(nx, ny);
    // Only plain walls have joined variants to choose from; other obstacles beside the cell stay
    // as they are.
    if (c.kind != stage::kObstacle || c.variant >= stage::kPlainWalls) continue;
    // The neighbour was a wall and stays one, so its own neighbours need no new join and the
    // rejoining stops here. The change joins the same step, so undo restores it too.
    setGround(nx, ny, {stage::joinedWallVariant(stage_, nx, ny), stage::kObstacle}, false);
  }
}

void StageEdit::setItem(int x, int y, stage::Code code) {
  const int i = cellIndex(x, y);
  const stage::Code before = stage_.items[i];
  if (before == code) return;
  current_.changes.push_back({Change::What::Item, static_cast<std::uint32_t>(i), before, code, {}, {}});
  stage_.items[i] = code;
}

void StageEdit::setActor(std::size_t i, stage::ActorRecord record) {
  if (stage_.actors[i] == record) return;
  current_.changes.push_back({Change::What::ActorSet, static_cast<std::uint32_t>(i), {}, {}, stage_.actors[i], record});
  // Counted down while the old record is still there to name its cell.
  count(stage_.actors[i], -1);
  stage_.actors[i] = record;
  count(record, 1);
}

// An index equal to the size appends. Records from i on move up by one, so indexes held by the
// caller may need adjusting.
void StageEdit::insertActor(std::size_t i, stage::ActorRecord record) {
  current_.changes.push_back({Change::What::ActorInsert, static_cast<std::uint32_t>(i), {}, {}, {}, record});
  stage_.actors.insert(stage_.actors.begin() + static_cast<std::ptrdiff_t>(i), record);
  count(record, 1);
}

void StageEdit::eraseActor(std::size_t i) {
  // The whole record is kept, so undo can put it back at the same place in the order.
  current_.changes.push_back({Change::What::ActorErase, static_cast<std::uint32_t>(i), {}, {}, stage_.actors[i], {}});
  count(stage_.actors[i], -1);
  stage_.actors.erase(stage_.actors.begin() + static_cast<std::ptrdiff_t>(i));
}

void StageEdit::makeFloor(int x, int y) {
  const stage::Code& g = stage_.floorAt(x, y);
  if (g.kind == stage::kFloor) return;
  // Told before setGround() overwrites the ground it names.
  note(the(groundName(g.variant, g.kind)) + " at " + cellName(x, y) + " gave way to floor");
  setGround(x, y, {floorVariant(), stage::kFloor});
}

void StageEdit::removeActorsAt(int x, int y) {
  if (onCell_[cellIndex(x, y)] == 0) return;
  // From the back, since erasing shifts only the records behind. The test comes before the
  // decrement, so a size of 3 visits 2, 1, 0 and the unsigned index ends cleanly.
  for (std::size_t i = stage_.actors.size(); i-- > 0;)
    if (stage_.actors[i].x == x && stage_.actors[i].y == y) {
      note(the(actorName(stage_.actors[i].kind)) + " at " + cellName(x, y) + " removed");
      eraseActor(i);
    }
}

// --- Edits -----------------------------------------------------------------------------------

// One edit: its notes alone are told; inside a step begun outside, its changes join that step.
template <class Fn>
bool StageEdit::edit(Fn&& change) {
  open();
  // open() clears the notes only at the outermost level, so this is needed for a later edit within
  // a drag.
  notes_.clear();
  noteCount_ = 0;
  const std::size_t mark = current_.changes.size();
  change();
  // Must be read before close(), which empties current_ when the step ends. Counting from the mark
  // leaves out changes made earlier in the same step.
  const bool changed = current_.changes.size() != mark;
  close();
  return changed;
}

bool StageEdit::place(int x, int y, const Piece& piece, int facing) {
  if (!inGrid(x, y)) return false;
  return edit([&] { placeOne(x, y, piece, facing); });
}

void StageEdit::placeOne(int x, int y, const Piece& piece, int facing) {
  switch (piece.layer) {
    case Layer::Floor: setGround(x, y, {piece.variant, piece.kind}); break;
    case Layer::Obstacle: {
      const stage::Code& item = stage_.itemAt(x, y);
      if (item.kind != stage::kNone) {
        note(the(itemName(item.variant, item.kind)) + " at " + cellName(x, y) + " removed");
        setItem(x, y, {});
      }
      removeActorsAt(x, y);
      if (piece.variant != kJoiningWall) {
        setGround(x, y, {piece.variant, piece.kind});
        break;
      }
      // A wall first, so that it counts for its neighbours' joins, then its own join.
      if (!stage::joinsWalls(stage_.floorAt(x, y))) setGround(x, y, {0, stage::kObstacle});
      // A cell that was a wall already comes straight here and gets its join worked out afresh.
      setGround(x, y, {stage::joinedWallVariant(stage_, x, y), stage::kObstacle});
      break;
    }
    case Layer::Item: placeItem(x, y, piece); break;
    case Layer::Actor: placeActor(x, y, piece, facing); break;
  }
}

void StageEdit::placeItem(int x, int y, const Piece& piece) {
  const stage::Code code{piece.variant, piece.kind};
  for (int i = 0; i < stage::kCells; ++i) {
    const stage::Code& other = stage_.items[i];
    // The target cell is skipped, so placing a piece where it already stands changes nothing. The
    // search does not stop at the first match, as a stage read from a file may hold several.
    if (i == cellIndex(x, y) || !sameSingleItem(other, code)) continue;
    note(the(itemName(other.variant, other.kind)) + " moved from " + cellName(i % stage::kGrid, i / stage::kGrid));
    setItem(i % stage::kGrid, i / stage::kGrid, {});
  }
  makeFloor(x, y);
  const stage::Code& there = stage_.itemAt(x, y);
  if (there.kind != stage::kNone && !(there == code)) note(the(itemName(there.variant, there.kind)) + " replaced");
  setItem(x, y, code);
}

// An actor already on the cell, or else the one player, keeps its place in the file's order.
void StageEdit::placeActor(int x, int y, const Piece& piece, int facing) {
  makeFloor(x, y);
  auto& actors = stage_.actors;
  // The index of the record to overwrite. Someone on the target cell comes before the player's old
  // record, which the loop at the end then removes.
  int keep = actorAt(x, y);
  if (keep < 0 && piece.kind == stage::kPlayer) {
    auto player = std::find_if(actors.begin(), actors.end(), [](const auto& a) { return a.kind == stage::kPlayer; });
    if (player != actors.end()) {
      keep = static_cast<int>(player - actors.begin());
      note("the player moved from " + cellName(player->x, player->y));
    }
  }
  // The mask keeps the facing within 0 to 3: 4 becomes 0 and -1 becomes 3.
  const stage::ActorRecord record{0, piece.kind, static_cast<std::int8_t>(x), static_cast<std::int8_t>(y),
                                  static_cast<std::int8_t>(facing & 3)};
  // Nobody is on the cell, and a player being placed is the first one, so there is nothing to
  // remove afterwards.
  if (keep < 0) {
    insertActor(actors.size(), record);
    return;
  }
  if (actors[keep].x == x && actors[keep].y == y && actors[keep].kind != piece.kind)
    note(the(actorName(actors[keep].kind)) + " replaced");
  setActor(keep, record);
  // Nobody else on the cell, and no second player anywhere.
  for (int i = static_cast<int>(actors.size()) - 1; i >= 0; --i) {
    if (i == keep) continue;
    const bool sameCell = actors[i].x == x && actors[i].y == y;
    if (sameCell || (piece.kind == stage::kPlayer && actors[i].kind == stage::kPlayer)) {
      note(the(actorName(actors[i].kind)) + " at " + cellName(actors[i].x, actors[i].y) + " removed");
      eraseActor(i);
      // Erasing an earlier record shifts the kept one. A player put on an enemy at 3 takes record
      // 3; erasing the old player at 0 makes that record 2.
      if (i < keep) --keep;
    }
  }
}

bool StageEdit::clear(int x, int y) {
  if (!inGrid(x, y)) return false;
  return edit([&] {
    makeFloor(x, y);
    const stage::Code& item = stage_.itemAt(x, y);
    if (item.kind != stage::kNone) note(the(itemName(item.variant, item.kind)) + " at " + cellName(x, y) + " removed");
    setItem(x, y, {});
    removeActorsAt(x, y);
  });
}

std::vector<std::pair<int, int>> StageEdit::dropOffGrid() {
  std::vector<std::pair<int, int>> cells;
  // Gathered before anything is erased, so the cells come in the file's order although the erasing
  // runs backwards.
  for (const stage::ActorRecord& a : stage_.actors)
    if (!inGrid(a.x, a.y)) cells.push_back({a.x, a.y});
  if (cells.empty()) return cells;
  edit([&] {
    for (std::size_t i = stage_.actors.size(); i-- > 0;)
      if (!inGrid(stage_.actors[i].x, stage_.actors[i].y)) eraseActor(i);
  });
  return cells;
}

bool StageEdit::turn(int x, int y, bool back) {
  const int i = inGrid(x, y) ? actorAt(x, y) : -1;
  if (i < 0) return false;
  return edit([&] {
    stage::ActorRecord a = stage_.actors[i];
    // Three quarter turns forward equal one back: facing 0 turned back gives 3, and 3 turned
    // forward gives 0.
    a.facing = static_cast<std::int8_t>((a.facing + (back ? 3 : 1)) & 3);
    setActor(i, a);
  });
}

bool StageEdit::fill(int x0, int y0, int x1, int y1, const Piece& piece, int facing) {
  return edit([&] {
    // The corners may come in any order and are clipped: 5 and -2 give rows 0 to 5. A rectangle
    // wholly off the grid runs no loop and changes nothing. A player moves from cell to cell and
    // ends on the last one.
    for (int y = std::max(0, std::min(y0, y1)); y <= std::min(stage::kGrid - 1, std::max(y0, y1)); ++y)
      for (int x = std::max(0, std::min(x0, x1)); x <= std::min(stage::kGrid - 1, std::max(x0, x1)); ++x)
        placeOne(x, y, piece, facing);
  });
}

bool StageEdit::floodFill(int x, int y, const Piece& piece, int facing) {
  if (!inGrid(x, y) || (piece.layer != Layer::Floor && piece.layer != Layer::Obstacle)) return false;
  const stage::Code area = stage_.floorAt(x, y);
  std::array<bool, stage::kCells> seen{};
  std::vector<int> cells;
  std::deque<int> queue{cellIndex(x, y)};
  seen[cellIndex(x, y)] = true;
  const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    cells.push_back(i);
    for (int d = 0; d < 4; ++d) {
      const int nx = i % stage::kGrid + dx[d], ny = i / stage::kGrid + dy[d];
      // The grid test comes first, because the two lookups after it need a valid cell. Cells are
      // marked when queued, so none is queued twice.
      if (!inGrid(nx, ny) || seen[cellIndex(nx, ny)] || !(stage_.floorAt(nx, ny) == area)) continue;
      seen[cellIndex(nx, ny)] = true;
      queue.push_back(cellIndex(nx, ny));
    }
  }
  // Placing starts only when the whole area is known, since each piece changes the ground that the
  // search compares.
  return edit([&] {
    for (int i : cells) placeOne(i % stage::kGrid, i / stage::kGrid, piece, facing);
  });
}

CellBlock StageEdit::copy(int x0, int y0, int x1, int y1) const {
  // Clamped, not clipped as in fill(): columns -3 to -1 give column 0, so the block holds at least
  // one cell.
  const int left = std::clamp(std::min(x0, x1), 0, stage::kGrid - 1), top = std::clamp(std::min(y0, y1), 0, stage::kGrid - 1);
  const int right = std::clamp(std::max(x0, x1), 0, stage::kGrid - 1), bottom = std::clamp(std::max(y0, y1), 0, stage::kGrid - 1);
  CellBlock b;
  b.width = right - left + 1;
  b.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      b.floors.push_back(stage_.floorAt(x, y));
      b.items.push_back(stage_.itemAt(x, y));
    }
  for (stage::ActorRecord a : stage_.actors)
    if (a.x >= left && a.x <= right && a.y >= top && a.y <= bottom) {
      // Made relative to the block: column 7 in a block starting at 5 becomes 2.
      a.x = static_cast<std::int8_t>(a.x - left);
      a.y = static_cast<std::int8_t>(a.y - top);
      b.actors.push_back(a);
    }
  return b;
}

bool StageEdit::cut(int x0, int y0, int x1, int y1) {
  return edit([&] {
    noting_ = false;  // the whole rectangle is taken away, as asked
    for (int y = std::max(0, std::min(y0, y1)); y <= std::min(stage::kGrid - 1, std::max(y0, y1)); ++y)
      for (int x = std::max(0, std::min(x0, x1)); x <= std::min(stage::kGrid - 1, std::max(x0, x1)); ++x) {
        makeFloor(x, y);
        setItem(x, y, {});
        removeActorsAt(x, y);
      }
    // Without this, every later edit would stay silent.
    noting_ = true;
  });
}

bool StageEdit::paste(int x, int y, const CellBlock& block) {
  return edit([&] {
  auto covered = [&](int cx, int cy) {
    return cx >= x && cy >= y && cx < x + block.width && cy < y + block.height && inGrid(cx, cy);
  };
  for (int by = 0; by < block.height; ++by)
    for (int bx = 0; bx < block.width; ++bx) {
      // setGround() and setItem() do not check the range, so cells off the grid are passed over
      // here.
      if (!covered(x + bx, y + by)) continue;
      // Exactly the covered cells change: the walls beside them keep their joins.
      setGround(x + bx, y + by, block.floors[by * block.width + bx], false);
      setItem(x + bx, y + by, block.items[by * block.width + bx]);
    }
  noting_ = false;
  // The old actors go before the block's are put in, or the new ones would be erased as well.
  for (std::size_t i = stage_.actors.size(); i-- > 0;)
    if (covered(stage_.actors[i].x, stage_.actors[i].y)) eraseActor(i);
  noting_ = true;
  for (stage::ActorRecord a : block.actors) {
    a.x = static_cast<std::int8_t>(a.x + x);
    a.y = static_cast<std::int8_t>(a.y + y);
    // No single-piece rule is applied here: a copied player pasted elsewhere leaves two.
    if (covered(a.x, a.y)) insertActor(stage_.actors.size(), a);
  }
  });
}

bool StageEdit::replaceAll(const stage::StageData& whole) {
  return edit([&] {
    for (int i = 0; i < stage::kCells; ++i) {
      // Without rejoining, as a new join could overwrite a cell already restored to its given
      // variant.
      setGround(i % stage::kGrid, i / stage::kGrid, whole.floors[i], false);
      setItem(i % stage::kGrid, i / stage::kGrid, whole.items[i]);
    }
    // This leaves only the lambda; edit() still closes the step. A list that differs at all is
    // replaced whole, which keeps the given order.
    if (stage_.actors == whole.actors) return;
    while (!stage_.actors.empty()) eraseActor(stage_.actors.size() - 1);
    for (const stage::ActorRecord& a : whole.actors) insertActor(stage_.actors.size(), a);
  });
}

StageEdit::SaveResult StageEdit::save(const std::string& path) {
  std::string why;
  if (!stage::saveFile(path, stage_, &why)) return {false, "Not saved: cannot write " + path + ": " + why};
  // Set only after a successful write, so a failed one leaves the stage modified. Undoing past
  // this point counts as modified again, and redoing back to it does not.
  savedRevision_ = revision_;
  const std::vector<stage::Problem> broken = problems();
  if (broken.empty()) return {true, "Saved " + path + "."};
  return {true, "Saved " + path + ", but it cannot be played yet: " + stage::describeAll(broken) + "."};
}

}  // namespace editor
