#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Palette.h"
#include "StageCheck.h"
#include "StageData.h"

// The stage being edited and its history, without any window: every change is one step that
// undo takes back. A piece placed where the rules allow only one of it (the player, each paper,
// each part of the tea set) moves there from wherever it was.
namespace editor {

class StageEdit {
 public:
  explicit StageEdit(stage::StageData start);

  // The stage in `path`, or a new stage when no such file exists. Null with the reason when
  // the file cannot be read or is no stage file.
  static std::optional<StageEdit> open(const std::string& path, std::string* why);

  const stage::StageData& stage() const { return stage_; }

  // Each returns true when the stage changed; nothing happens outside the grid.
  // A floor or obstacle replaces the cell's ground (an obstacle also takes away what stood
  // there); an item or actor goes onto the cell's floor (an obstacle there gives way to floor);
  // an actor faces `facing` (0 right, 1 down, 2 left, 3 up).
  bool place(int x, int y, const Piece& piece, int facing);
  // The cell becomes plain floor: no item, no actor; a floor keeps its variant.
  bool clear(int x, int y);
  // The actor on the cell turns a quarter clockwise.
  bool turn(int x, int y);
  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // The floor variant that obstacles give way to (the last floor chosen in the palette).
  void setFloorVariant(std::uint8_t variant) { floorVariant_ = variant; }

  // The actor record starting on the cell, or -1.
  int actorAt(int x, int y) const;
  std::vector<stage::Problem> problems() const { return stage::checkStage(stage_); }
  // True when the stage differs from the file as read or last saved.
  bool modified() const { return !(stage_ == saved_); }

  // Writes the stage (atomically) unless it breaks a rule; the message says what happened.
  struct SaveResult {
    bool saved = false;
    std::string message;
  };
  SaveResult save(const std::string& path);

 private:
  void commit(const stage::StageData& before);
  bool step(std::vector<stage::StageData>& from, std::vector<stage::StageData>& to);
  void makeFloor(int x, int y);
  void removeActorsAt(int x, int y);
  void placeItem(int x, int y, const Piece& piece);
  void placeActor(int x, int y, const Piece& piece, int facing);

  stage::StageData stage_;
  stage::StageData saved_;
  std::vector<stage::StageData> undo_, redo_;
  std::uint8_t floorVariant_ = 0;
};

// The stage a new file starts as: a walled room with the player, the papers and the tea set,
// keeping every rule.
stage::StageData newStage();

}  // namespace editor
