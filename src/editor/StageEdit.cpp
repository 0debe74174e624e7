/*
 * Edits a stage held in memory and keeps its undo and redo histories as whole copies of the stage.
 * Each edit copies the stage, changes it in place and hands the copy to commit, which records it
 * if something differs. Undo and redo swap the current stage with the newest copy in a history.
 * Saving checks the rules first and then remembers what was written, which modified() compares
 * against.
 */
#include "StageEdit.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace editor {
namespace {

bool inGrid(int x, int y) { return x >= 0 && y >= 0 && x < stage::kGrid && y < stage::kGrid; }

// Items the rules allow once per stage: the same one placed again moves.
bool sameSingleItem(const stage::Code& a, const stage::Code& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    // Shortcake and yunomi match whatever their variant, papers and tyaki only with the same
    // variant. Score items fall to the default and may repeat.
    case stage::kShortcake:
    case stage::kYunomi: return true;
    case stage::kPaper:
    case stage::kTyaki: return a.variant == b.variant;
    default: return false;
  }
}

}  // namespace

// saved_ copies stage_, not the moved-from argument; this relies on stage_ being declared first.
StageEdit::StageEdit(stage::StageData start) : stage_(std::move(start)), saved_(stage_) {}

std::optional<StageEdit> StageEdit::open(const std::string& path, std::string* why) {
  struct stat st {};
  // lstat does not follow links, so a link to a missing file still counts as existing. Failures
  // other than ENOENT go on to loadFile, which gives the reason.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    StageEdit edit(newStage());
    edit.saved_ = {};  // never written: a new stage counts as changed
    return edit;
  }
  std::optional<stage::StageData> read = stage::loadFile(path, why);
  if (!read) return std::nullopt;
  return StageEdit(std::move(*read));
}

int StageEdit::actorAt(int x, int y) const {
  for (std::size_t i = 0; i < stage_.actors.size(); ++i)
    if (stage_.actors[i].x == x && stage_.actors[i].y == y) return static_cast<int>(i);
  return -1;
}

// A step that changed nothing leaves no trace in the history.
void StageEdit::commit(const stage::StageData& before) {
  if (stage_ == before) return;
  undo_.push_back(before);
  // The redo steps led on from a stage that this change has replaced.
  redo_.clear();
}

void StageEdit::makeFloor(int x, int y) {
  // Ground that is already floor keeps its variant; other ground becomes the last floor chosen.
  if (stage_.floorAt(x, y).kind != stage::kFloor) stage_.floorAt(x, y) = {floorVariant_, stage::kFloor};
}

void StageEdit::removeActorsAt(int x, int y) {
  std::erase_if(stage_.actors, [&](const stage::ActorRecord& a) { return a.x == x && a.y == y; });
}

bool StageEdit::place(int x, int y, const Piece& piece, int facing) {
  if (!inGrid(x, y)) return false;
  const stage::StageData before = stage_;
  switch (piece.layer) {
    case Layer::Floor:
      stage_.floorAt(x, y) = {piece.variant, piece.kind};
      break;
    case Layer::Obstacle:
      stage_.floorAt(x, y) = {piece.variant, piece.kind};
      stage_.itemAt(x, y) = {};
      removeActorsAt(x, y);
      break;
    case Layer::Item:
      placeItem(x, y, piece);
      break;
    case Layer::Actor:
      placeActor(x, y, piece, facing);
      break;
  }
  commit(before);
  return !(stage_ == before);
}

void StageEdit::placeItem(int x, int y, const Piece& piece) {
  const stage::Code code{piece.variant, piece.kind};
  // The old copy goes before the new one is written, or the loop would wipe it too. Paper 1 moved
  // from (9, 2) to (3, 4) leaves (9, 2) empty.
  for (stage::Code& other : stage_.items)
    if (sameSingleItem(other, code)) other = {};
  makeFloor(x, y);
  stage_.itemAt(x, y) = code;
}

// An actor already on the cell, or else the one player, keeps its place in the file's order.
void StageEdit::placeActor(int x, int y, const Piece& piece, int facing) {
  makeFloor(x, y);
  auto& actors = stage_.actors;
  // keep is the index of the record to overwrite, or -1 to append. An actor on the target cell
  // comes before the existing player, who is then removed below.
  int keep = actorAt(x, y);
  if (keep < 0 && piece.kind == stage::kPlayer) {
    auto player = std::find_if(actors.begin(), actors.end(), [](const auto& a) { return a.kind == stage::kPlayer; });
    if (player != actors.end()) keep = static_cast<int>(player - actors.begin());
  }
  // The mask brings any facing into 0..3: 4 becomes 0 and -1 becomes 3.
  const stage::ActorRecord record{0, piece.kind, static_cast<std::int8_t>(x), static_cast<std::int8_t>(y),
                                  static_cast<std::int8_t>(facing & 3)};
  if (keep < 0) {
    actors.push_back(record);
    return;
  }
  actors[keep] = record;
  // Nobody else on the cell, and no second player anywhere.
  for (int i = static_cast<int>(actors.size()) - 1; i >= 0; --i) {
    // Going from the end down, an erase shifts only records already looked at, so the kept one is
    // not met again under a new index.
    if (i == keep) continue;
    const bool sameCell = actors[i].x == x && actors[i].y == y;
    if (sameCell || (piece.kind == stage::kPlayer && actors[i].kind == stage::kPlayer)) actors.erase(actors.begin() + i);
  }
}

bool StageEdit::clear(int x, int y) {
  if (!inGrid(x, y)) return false;
  const stage::StageData before = stage_;
  makeFloor(x, y);
  stage_.itemAt(x, y) = {};
  removeActorsAt(x, y);
  commit(before);
  return !(stage_ == before);
}

bool StageEdit::turn(int x, int y) {
  int i = inGrid(x, y) ? actorAt(x, y) : -1;
  if (i < 0) return false;
  const stage::StageData before = stage_;
  stage::ActorRecord& a = stage_.actors[i];
  // Up (3) wraps round to right (0).
  a.facing = static_cast<std::int8_t>((a.facing + 1) & 3);
  commit(before);
  return true;
}

// Undo and redo are the same move between the two histories, in opposite directions.
bool StageEdit::step(std::vector<stage::StageData>& from, std::vector<stage::StageData>& to) {
  if (from.empty()) return false;
  // The current stage is stored before it is overwritten, so the opposite step can bring it back.
  to.push_back(stage_);
  stage_ = std::move(from.back());
  from.pop_back();
  return true;
}

bool StageEdit::undo() { return step(undo_, redo_); }
bool StageEdit::redo() { return step(redo_, undo_); }

StageEdit::SaveResult StageEdit::save(const std::string& path) {
  const std::vector<stage::Problem> broken = problems();
  if (!broken.empty()) {
    // With three problems the message describes the first and adds "(and 2 more)".
    std::string more = broken.size() > 1 ? " (and " + std::to_string(broken.size() - 1) + " more)" : "";
    return {false, "not saved: " + broken.front().describe() + more};
  }
  std::string why;
  if (!stage::saveFile(path, stage_, &why)) return {false, "not saved: cannot write " + path + ": " + why};
  // Reached only after a successful write, so a failed save leaves modified() as it was. The
  // histories stay, and undoing past a save counts as a change again.
  saved_ = stage_;
  return {true, "saved " + path};
}

}  // namespace editor
