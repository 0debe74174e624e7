#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/Palette.h"
#include "stagefile/StageCheck.h"
#include "stagefile/StageData.h"

// The stage being edited and its history, without any window. Each step keeps only what it
// changed (cells and actor records, before and after), so the history of a large stage costs
// what its edits cost. A piece placed where the rules allow only one of it (the player, each
// paper, each part of the tea set) moves there from wherever it was. Whatever an edit takes
// away or moves besides the cell's new piece is told in notes().
namespace editor {

// A rectangle of cells, corners included, as copied: the ground, the item and the actors of each.
struct CellBlock {
  int width = 0, height = 0;
  std::vector<stage::Code> floors, items;  // row by row
  std::vector<stage::ActorRecord> actors;  // x, y within the block
};

class StageEdit {
 public:
  explicit StageEdit(stage::StageData start);

  // The stage in `path`, or a new stage when no such file exists. Null with the reason when
  // the file cannot be read or is no stage file.
  static std::optional<StageEdit> open(const std::string& path, std::string* why);

  const stage::StageData& stage() const { return stage_; }

  // Each returns true when the stage changed; nothing happens outside the grid.
  // A floor or obstacle replaces the cell's ground (an obstacle also takes away what stood
  // there); an item or actor goes onto the cell's floor (an obstacle there gives way to the
  // stage's plain floor); an actor faces `facing` (0 right, 1 down, 2 left, 3 up). The joining
  // wall takes the plain wall that joins its neighbours; a cell that becomes or stops being a
  // wall rejoins the plain walls beside it.
  bool place(int x, int y, const Piece& piece, int facing);
  // The cell becomes the stage's plain floor (floorVariant()): no item, no actor; a floor
  // keeps its variant.
  bool clear(int x, int y);
  // Takes out, in one step, every actor record whose start cell lies outside the grid (no
  // cell of the editor holds it, so it cannot be cleared); the cells they named, in order.
  std::vector<std::pair<int, int>> dropOffGrid();
  // The actor on the cell turns a quarter clockwise (counter-clockwise when `back`).
  bool turn(int x, int y, bool back = false);
  // The piece on every cell of the rectangle between the two corners.
  bool fill(int x0, int y0, int x1, int y1, const Piece& piece, int facing);
  // The piece on the cell and every cell joined to it with the same ground (floor or obstacle
  // pieces only: false otherwise).
  bool floodFill(int x, int y, const Piece& piece, int facing);
  // The rectangle's cells, as they are; cut() clears them in one step.
  CellBlock copy(int x0, int y0, int x1, int y1) const;
  bool cut(int x0, int y0, int x1, int y1);
  // The block with its top left corner on (x, y): exactly the cells it covers change (their
  // ground, item and actors become the block's); what falls off the grid is left out.
  bool paste(int x, int y, const CellBlock& block);

  // Edits between begin and end are one step of the history (a drag of the mouse).
  void beginStep();
  void endStep();

  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Brings back a whole stage (a backup) as one step that undo takes back.
  bool replaceAll(const stage::StageData& stage);

  // The plain floor that obstacles give way to: the stage's most common floor.
  std::uint8_t floorVariant() const;

  // The actor record starting on the cell, or -1.
  int actorAt(int x, int y) const;
  std::vector<stage::Problem> problems() const { return stage::checkStage(stage_); }
  // True when the stage differs from the file as read or last saved.
  bool modified() const { return revision_ != savedRevision_; }
  // Changes whenever the stage does (undo included): the same stage has the same number only
  // along one history.
  std::uint64_t revision() const { return revision_; }
  // What the last edit took away or moved besides the new piece ("the bookshelf gave way to
  // floor", "paper 1 moved from (5, 1)"), in the palette's names.
  const std::vector<std::string>& notes() const { return notes_; }
  // How many there were: notes() keeps the first 64.
  std::size_t noteCount() const { return noteCount_; }
  // The bytes the history holds (for the memory figures).
  std::size_t historyBytes() const;

  // Writes the stage atomically, whatever rules it breaks: the message says the file was
  // saved and names the first rule broken; saved is false only when the file was not written.
  struct SaveResult {
    bool saved = false;
    std::string message;
  };
  SaveResult save(const std::string& path);

 private:
  // One change a step made: a cell's ground or item, or an actor record set, put in or taken out.
  struct Change {
    enum class What : std::uint8_t { Ground, Item, ActorSet, ActorInsert, ActorErase } what = What::Ground;
    std::uint32_t index = 0;
    stage::Code codeBefore, codeAfter;
    stage::ActorRecord actorBefore, actorAfter;
  };
  struct Step {
    std::vector<Change> changes;
    std::uint64_t before = 0, after = 0;  // the revisions on both sides
  };

  template <class Fn>
  bool edit(Fn&& change);
  void open();
  void close();
  void setGround(int x, int y, stage::Code code, bool rejoin = true);
  void setItem(int x, int y, stage::Code code);
  void setActor(std::size_t i, stage::ActorRecord record);
  void insertActor(std::size_t i, stage::ActorRecord record);
  void eraseActor(std::size_t i);
  void rejoinAround(int x, int y);
  void makeFloor(int x, int y);
  void removeActorsAt(int x, int y);
  void placeOne(int x, int y, const Piece& piece, int facing);
  void placeItem(int x, int y, const Piece& piece);
  void placeActor(int x, int y, const Piece& piece, int facing);
  void apply(const Change& c, bool forward);
  void count(const stage::ActorRecord& a, int delta);
  void note(std::string text);

  stage::StageData stage_;
  std::vector<Step> undo_, redo_;
  Step current_;
  int depth_ = 0;
  bool noting_ = true;
  std::uint64_t revision_ = 0, savedRevision_ = 0, nextRevision_ = 1;
  std::vector<std::string> notes_;
  std::size_t noteCount_ = 0;
  // How many actor records start on each cell: most cells have none, and an edit there need
  // not look through a long actor section.
  std::array<std::uint32_t, stage::kCells> onCell_{};
};

// The stage a new file starts as: a walled room with the player, the papers and the tea set,
// keeping every rule.
stage::StageData newStage();

// "(x, y)"
std::string cellName(int x, int y);

}  // namespace editor
