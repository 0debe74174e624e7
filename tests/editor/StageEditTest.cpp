// The editing operations on a stage, without any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "stagefile/StageText.h"
#include "editor/StageEdit.h"
#include "platform/files/FileBytes.h"

namespace {
using editor::Layer;
using editor::Piece;
using editor::StageEdit;
namespace fs = std::filesystem;

// A room that keeps every rule: player P facing down, an OfficeWorker w facing left, a desk D.
stage::StageData room() {
  // The legend gives each character its cell's contents, and the 16 by 16 map places them, x
  // counted from the left and y from the top, both from 0. The tests name cells by number: player
  // (1,1), papers 0 to 3 at (3,1), (5,1), (7,1) and (9,1), shortcake (2,3), score item (12,3),
  // worker (6,4), desk (10,4). Moving a character here breaks them. The player comes before the
  // worker, as actor 0 and actor 1.
  const char* text =
      "legend\n# wall\n. floor 2\nD obstacle 16\n@ floor 2 player down\nw floor 2 officeworker left\n"
      "0 floor 2 paper 0\n1 floor 2 paper 1\n2 floor 2 paper 2\n3 floor 2 paper 3\ns floor 2 shortcake 1\n"
      "x floor 2 tyaki 0\ny floor 2 tyaki 1\nz floor 2 tyaki 2\nu floor 2 yunomi 0\n$ floor 2 score 2\nmap\n"
      "################\n#@.0.1.2.3.....#\n#..............#\n#.s.x.y.z.u.$..#\n#.....w...D....#\n"
      "#..............#\n#..............#\n#..............#\n#..............#\n#..............#\n"
      "#..............#\n#..............#\n#..............#\n#..............#\n#..............#\n"
      "################\n";
  stage::TextResult r = stage::parseText(text);
  // EXPECT, because ASSERT returns without a value and so cannot stand in a function that returns
  // a stage.
  EXPECT_TRUE(r.ok) << r.error;
  return r.stage;
}

Piece piece(Layer layer, std::uint8_t kind, std::uint8_t variant = 0) { return {layer, kind, variant, "test piece"}; }
const Piece kCarpet = piece(Layer::Floor, stage::kFloor, 0);
const Piece kDesk = piece(Layer::Obstacle, stage::kObstacle, 16);
const Piece kPaper1 = piece(Layer::Item, stage::kPaper, 1);
// Variant 3 here and for the shortcake below, where the room has score item 2 and shortcake 1, so
// a cell's code tells the placed piece from the room's own.
const Piece kScore = piece(Layer::Item, stage::kScoreItem, 3);
const Piece kShortcake3 = piece(Layer::Item, stage::kShortcake, 3);
const Piece kPlayer = piece(Layer::Actor, stage::kPlayer);
const Piece kBoss = piece(Layer::Actor, stage::kBoss);

std::string tempPath(const std::string& name) { return (fs::temp_directory_path() / name).string(); }

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(readFileBytes(path, bytes, 1 << 20)) << path;
  return bytes;
}

TEST(StageEdit, ANewStageKeepsEveryRuleAndHoldsWhatAStageNeeds) {
  stage::StageData s = editor::newStage();
  EXPECT_TRUE(stage::checkStage(s).empty());
  ASSERT_EQ(s.actors.size(), 1u);
  EXPECT_EQ(s.actors[0].kind, stage::kPlayer);
  // 1024 bytes for the 256 cells, four for each, then 5 for the single actor.
  EXPECT_EQ(stage::toBytes(s).size(), 1024u + 5u);
}

TEST(StageEdit, EachPiecePutsWhatItShouldInTheCell) {
  struct Case {
    const char* what;
    int x, y;
    Piece piece;
    stage::Code floor, item;
    int actorsAtCell;
  };
  const Case cases[] = {
      // A floor replaces the ground only: the paper stays.
      {"floor under a paper", 3, 1, kCarpet, {0, stage::kFloor}, {0, stage::kPaper}, 0},
      // An obstacle takes away the item and the actor that stood there.
      {"desk over a paper", 3, 1, kDesk, {16, stage::kObstacle}, {}, 0},
      {"desk over the worker", 6, 4, kDesk, {16, stage::kObstacle}, {}, 0},
      // An item on an obstacle: the obstacle gives way to the stage's most common floor (2).
      {"score item on the desk", 10, 4, kScore, {2, stage::kFloor}, {3, stage::kScoreItem}, 0},
      {"paper on the wall", 0, 5, kPaper1, {2, stage::kFloor}, {1, stage::kPaper}, 0},
      {"boss on the desk", 10, 4, kBoss, {2, stage::kFloor}, {}, 1},
      {"boss over the worker", 6, 4, kBoss, {2, stage::kFloor}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageEdit edit(room());
    ASSERT_TRUE(edit.place(c.x, c.y, c.piece, 3));
    EXPECT_EQ(edit.stage().floorAt(c.x, c.y), c.floor);
    EXPECT_EQ(edit.stage().itemAt(c.x, c.y), c.item);
    int at = 0;
    for (const stage::ActorRecord& a : edit.stage().actors) at += a.x == c.x && a.y == c.y;
    EXPECT_EQ(at, c.actorsAtCell);
    EXPECT_TRUE(edit.canUndo());
  }
}

// One edit carries through the whole test, so each placement builds on the result of the last.
// Papers are unique by number, shortcakes by kind whatever the variant, and the player by kind.
TEST(StageEdit, PiecesAllowedOnceMoveAndOthersRepeat) {
  StageEdit edit(room());
  ASSERT_TRUE(edit.place(7, 9, kPaper1, 0));
  EXPECT_EQ(edit.stage().itemAt(5, 1), stage::Code{});  // paper 1 left its old cell
  EXPECT_EQ(edit.stage().itemAt(7, 9), (stage::Code{1, stage::kPaper}));
  ASSERT_TRUE(edit.place(8, 9, kShortcake3, 0));       // any shortcake replaces the one there was
  EXPECT_EQ(edit.stage().itemAt(2, 3), stage::Code{});
  ASSERT_TRUE(edit.place(9, 9, kScore, 0));
  EXPECT_EQ(edit.stage().itemAt(12, 3), (stage::Code{2, stage::kScoreItem}));  // score items repeat
  EXPECT_TRUE(edit.problems().empty());

  // The player moves, keeping her place first in the file, with the new facing.
  ASSERT_TRUE(edit.place(4, 8, kPlayer, 2));
  // Still two actors: the player was moved, not added a second time.
  ASSERT_EQ(edit.stage().actors.size(), 2u);
  EXPECT_EQ(edit.stage().actors[0], (stage::ActorRecord{0, stage::kPlayer, 4, 8, 2}));
  // An actor placed on another takes its place in the file's order.
  ASSERT_TRUE(edit.place(6, 4, kBoss, 0));
  EXPECT_EQ(edit.stage().actors[1], (stage::ActorRecord{0, stage::kBoss, 6, 4, 0}));
  // The player placed on the boss: one actor on the cell, one player in the stage.
  ASSERT_TRUE(edit.place(6, 4, kPlayer, 1));
  // Both the boss on the cell and the player's old record at (4,8) had to go, which leaves one of
  // the two.
  ASSERT_EQ(edit.stage().actors.size(), 1u);
  EXPECT_EQ(edit.stage().actors[0], (stage::ActorRecord{0, stage::kPlayer, 6, 4, 1}));
}

TEST(StageEdit, ClearLeavesPlainFloorAndTurnGoesClockwise) {
  StageEdit edit(room());
  ASSERT_TRUE(edit.place(7, 7, piece(Layer::Floor, stage::kFloor, 5), 0));  // one cell of another floor
  ASSERT_TRUE(edit.clear(10, 4));  // the desk: the stage's most common floor takes its place
  EXPECT_EQ(edit.stage().floorAt(10, 4), (stage::Code{2, stage::kFloor}));
  ASSERT_TRUE(edit.clear(1, 1));  // the player on floor 2: the floor stays
  EXPECT_EQ(edit.stage().floorAt(1, 1), (stage::Code{2, stage::kFloor}));
  EXPECT_EQ(edit.actorAt(1, 1), -1);
  ASSERT_TRUE(edit.clear(3, 1));
  EXPECT_EQ(edit.stage().itemAt(3, 1), stage::Code{});
  EXPECT_FALSE(edit.clear(7, 8));  // already plain floor: no step
  EXPECT_FALSE(edit.clear(16, 3));

  StageEdit turning(room());
  const int worker = turning.actorAt(6, 4);
  std::vector<int> facings;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(turning.turn(6, 4));
    facings.push_back(turning.stage().actors[worker].facing);
  }
  EXPECT_EQ(facings, (std::vector<int>{3, 0, 1, 2}));  // from left: up, right, down, left
  EXPECT_FALSE(turning.turn(7, 7));
}

TEST(StageEdit, UndoAndRedoWalkTheStepsAndANewStepDropsTheRedone) {
  const stage::StageData start = room();
  StageEdit edit(start);
  EXPECT_FALSE(edit.undo());
  EXPECT_FALSE(edit.modified());
  ASSERT_TRUE(edit.place(7, 7, kDesk, 0));
  // Held as a copy, since the later steps change the edit's own stage.
  const stage::StageData afterDesk = edit.stage();
  ASSERT_TRUE(edit.turn(6, 4));
  EXPECT_FALSE(edit.place(7, 7, kDesk, 0));  // the same again changes nothing and is no step
  // Had the repeated desk been recorded as a step, this undo would only take that back and the
  // worker would still be turned.
  ASSERT_TRUE(edit.undo());
  EXPECT_EQ(edit.stage(), afterDesk);
  ASSERT_TRUE(edit.undo());
  EXPECT_EQ(edit.stage(), start);
  EXPECT_FALSE(edit.modified());
  EXPECT_FALSE(edit.undo());
  ASSERT_TRUE(edit.redo());
  EXPECT_EQ(edit.stage(), afterDesk);
  // The undone turn is still waiting to be redone here; this new step must discard it.
  ASSERT_TRUE(edit.clear(1, 1));
  EXPECT_FALSE(edit.canRedo());
  EXPECT_FALSE(edit.redo());
}

TEST(StageEdit, SavingWritesEveryStageAndWarnsOfTheRuleABrokenOneBreaks) {
  const std::string path = tempPath("edited.dat");
  fs::remove(path);
  StageEdit edit(room());
  ASSERT_TRUE(edit.clear(3, 1));  // paper 0 gone
  StageEdit::SaveResult warned = edit.save(path);
  EXPECT_TRUE(warned.saved);
  EXPECT_EQ(warned.message, "Saved " + path + ", but it cannot be played yet: rule 'papers' broken: paper 0 appears 0 times, not once.");
  EXPECT_EQ(fileBytes(path), stage::toBytes(edit.stage()));
  EXPECT_FALSE(edit.modified());

  ASSERT_TRUE(edit.undo());
  ASSERT_TRUE(edit.place(7, 7, kDesk, 0));
  StageEdit::SaveResult ok = edit.save(path);
  EXPECT_TRUE(ok.saved) << ok.message;
  EXPECT_FALSE(edit.modified());
  EXPECT_EQ(fileBytes(path), stage::toBytes(edit.stage()));

  // No folder to write in: said, nothing else changes.
  StageEdit::SaveResult nowhere = edit.save(tempPath("no/such/folder/x.dat"));
  EXPECT_FALSE(nowhere.saved);
  EXPECT_NE(nowhere.message.find("cannot write"), std::string::npos) << nowhere.message;
}

TEST(StageEdit, EveryShippedStageSavesUntouchedByteForByteAndAfterUndo) {
  for (int n = 1; n <= 8; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/dat/ZelkMap%02d.dat", n);
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> original = fileBytes(std::string(PIMBROOK_DATA_DIR) + name);
    // The saves go to a copy, so the shipped data is never written to.
    const std::string copy = tempPath("copy.dat");
    fs::copy_file(std::string(PIMBROOK_DATA_DIR) + name, copy, fs::copy_options::overwrite_existing);
    std::string why;
    std::optional<StageEdit> edit = StageEdit::open(copy, &why);
    ASSERT_TRUE(edit) << why;
    EXPECT_FALSE(edit->modified());
    ASSERT_TRUE(edit->save(copy).saved);
    EXPECT_EQ(fileBytes(copy), original);
    // If the cell already holds this very desk, the first call changes nothing and returns false,
    // and the carpet is tried instead. The || stops at the first success, so exactly one step is
    // made and one undo takes it back.
    ASSERT_TRUE(edit->place(7, 7, kDesk, 0) || edit->place(7, 7, kCarpet, 0));
    ASSERT_TRUE(edit->undo());
    ASSERT_TRUE(edit->save(copy).saved);
    EXPECT_EQ(fileBytes(copy), original);
  }
}

TEST(StageEdit, OpeningTellsANewFileFromOneThatIsNoStage) {
  std::string why;
  // A path with no file is no error: it opens as a new stage. The refusals below return an empty
  // optional and put the reason in why.
  std::optional<StageEdit> fresh = StageEdit::open(tempPath("not-there-yet.dat"), &why);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->stage(), editor::newStage());
  EXPECT_TRUE(fresh->modified());  // never written yet

  const std::string shortFile = tempPath("short.dat");
  // 100 bytes cannot fill even the 1024 of the cells, so the length alone rules the file out.
  std::vector<std::uint8_t> bytes(100, 0);
  ASSERT_TRUE(stage::writeFile(shortFile, bytes));
  EXPECT_FALSE(StageEdit::open(shortFile, &why));
  EXPECT_NE(why.find("shorter than the 1024 bytes"), std::string::npos) << why;
  EXPECT_FALSE(StageEdit::open(fs::temp_directory_path().string(), &why));
  EXPECT_EQ(why, "it is a folder");
}


// The cells whose ground, item or actors differ between two stages.
std::vector<std::pair<int, int>> changedCells(const stage::StageData& a, const stage::StageData& b) {
  std::vector<std::pair<int, int>> cells;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      auto actorsAt = [&](const stage::StageData& s) {
        std::vector<stage::ActorRecord> out;
        for (const auto& r : s.actors)
          if (r.x == x && r.y == y) out.push_back(r);
        return out;
      };
      if (!(a.floorAt(x, y) == b.floorAt(x, y)) || !(a.itemAt(x, y) == b.itemAt(x, y)) || actorsAt(a) != actorsAt(b))
        cells.push_back({x, y});
    }
  return cells;
}

std::vector<std::pair<int, int>> rectangle(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> cells;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cells.push_back({x, y});
  return cells;
}

TEST(StageEdit, RectangleFillsFloodFillsCutsAndPastesChangeTheirCellsAlone) {
  struct Case {
    const char* what;
    std::function<bool(StageEdit&)> edit;
    std::vector<std::pair<int, int>> cells;
  };
  const Piece kWood = piece(Layer::Floor, stage::kFloor, 3);
  const Case cases[] = {
      // Corners in any order; the paper and the worker in it give way to the desks.
      {"desks over a rectangle", [&](StageEdit& e) { return e.fill(7, 5, 2, 3, kDesk, 0); }, rectangle(2, 3, 7, 5)},
      {"a floor under the items", [&](StageEdit& e) { return e.fill(1, 1, 3, 1, kWood, 0); }, rectangle(1, 1, 3, 1)},
      // The whole floor area joined to (7, 7): every floor 2 cell of the room, not the desk.
      {"flood fill of the room's floor",
       [&](StageEdit& e) { return e.floodFill(7, 7, kWood, 0); },
       [] {
         std::vector<std::pair<int, int>> all = rectangle(1, 1, 14, 14);
         std::erase(all, std::pair<int, int>{10, 4});
         return all;
       }()},
      {"flood fill of one desk", [&](StageEdit& e) { return e.floodFill(10, 4, kWood, 0); }, {{10, 4}}},
      {"cut of the worker's corner", [&](StageEdit& e) { return e.cut(5, 3, 6, 4); }, {{6, 3}, {6, 4}}},
      // Papers 0 and 1 copied five rows down: exactly the cells the block covers change (the
      // plain floor between them was plain floor already).
      {"paste of a copied row", [&](StageEdit& e) { return e.paste(2, 6, e.copy(2, 1, 5, 1)); }, {{3, 6}, {5, 6}}},
      // The desk lands on the border wall at 15; the rest of the block falls off the grid.
      {"paste over the edge keeps to the grid", [&](StageEdit& e) { return e.paste(14, 4, e.copy(9, 4, 12, 4)); }, {{15, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageEdit edit(room());
    const stage::StageData before = edit.stage();
    ASSERT_TRUE(c.edit(edit));
    std::vector<std::pair<int, int>> want = c.cells;
    std::sort(want.begin(), want.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    EXPECT_EQ(changedCells(before, edit.stage()), want);
    // One step: one undo gives the stage back.
    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(edit.stage(), before);
    EXPECT_FALSE(edit.undo());
  }
}

TEST(StageEdit, ADragIsOneStepOfTheHistory) {
  StageEdit edit(room());
  const stage::StageData before = edit.stage();
  edit.beginStep();
  for (int x = 2; x <= 8; ++x) EXPECT_TRUE(edit.place(x, 9, kDesk, 0));
  edit.endStep();
  EXPECT_EQ(changedCells(before, edit.stage()), rectangle(2, 9, 8, 9));
  ASSERT_TRUE(edit.undo());
  EXPECT_EQ(edit.stage(), before);
  EXPECT_FALSE(edit.canUndo());
  ASSERT_TRUE(edit.redo());
  EXPECT_EQ(changedCells(before, edit.stage()), rectangle(2, 9, 8, 9));
}

// A room of walls painted with the joining wall, in any order, is the room the text form's
// joined wall gives, and the same as drawing each of its sixteen pieces by hand.
TEST(StageEdit, TheJoiningWallGivesTheBytesOfTheRoomDrawnPieceByPiece) {
  const std::vector<std::string> rows = {"................", "..######........", "..#....#........", "..#....###......",
                                         "..#......#......", "..########......"};
  std::string text = "legend\n# wall\n. floor 0\nmap\n";
  for (int y = 0; y < 16; ++y) text += (y < static_cast<int>(rows.size()) ? rows[y] : std::string(16, '.')) + "\n";
  const stage::TextResult joined = stage::parseText(text);
  ASSERT_TRUE(joined.ok) << joined.error;
  stage::StageData floor = joined.stage;
  for (stage::Code& c : floor.floors) c = {0, stage::kFloor};

  const Piece joining = piece(Layer::Obstacle, stage::kObstacle, editor::kJoiningWall);
  for (bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "painted from the bottom right" : "painted from the top left");
    StageEdit painted(floor);
    for (int i = 0; i < 256; ++i) {
      const int cell = backwards ? 255 - i : i;
      if (joined.stage.floors[cell].kind == stage::kObstacle) painted.place(cell % 16, cell / 16, joining, 0);
    }
    EXPECT_EQ(stage::toBytes(painted.stage()), stage::toBytes(joined.stage));
  }
  StageEdit byHand(floor);
  for (int i = 0; i < 256; ++i)
    if (joined.stage.floors[i].kind == stage::kObstacle)
      byHand.place(i % 16, i / 16, piece(Layer::Obstacle, stage::kObstacle, joined.stage.floors[i].variant), 0);
  EXPECT_EQ(stage::toBytes(byHand.stage()), stage::toBytes(joined.stage));

  // A wall taken out: the walls beside it join again without it.
  StageEdit opened(joined.stage);
  ASSERT_TRUE(opened.clear(4, 1));
  EXPECT_EQ(opened.stage().floorAt(3, 1), (stage::Code{8, stage::kObstacle}));  // west only
  EXPECT_EQ(opened.stage().floorAt(5, 1), (stage::Code{2, stage::kObstacle}));      // east only
}

TEST(StageEdit, WhatAnEditTakesAwayIsSaidInThePalettesNames) {
  struct Case {
    const char* what;
    int x, y;
    Piece piece;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"desk on a paper", 3, 1, kDesk, {"the paper 0 (taken 1st) at (3, 1) removed"}},
      {"desk on the worker", 6, 4, kDesk, {"the office worker at (6, 4) removed"}},
      {"boss on the desk", 10, 4, kBoss, {"the desk with PC at (10, 4) gave way to floor"}},
      {"paper moved", 7, 9, kPaper1, {"the paper 1 (taken 2nd) moved from (5, 1)"}},
      {"the player moved", 8, 9, kPlayer, {"the player moved from (1, 1)"}},
      {"carpet on plain floor", 7, 9, kCarpet, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageEdit edit(room());
    ASSERT_TRUE(edit.place(c.x, c.y, c.piece, 0));
    EXPECT_EQ(edit.notes(), c.notes);
  }
}

// Each step keeps only what it changed: the history of a stage of a megabyte of actor records
// grows with the edits, not with the stage. Prints the figures; asserts only the memory.
TEST(StageEdit, TheHistoryOfALargeStageCostsWhatItsEditsCost) {
  stage::StageData big = room();
  big.actors.resize((stage::kMaxFileBytes - 1024) / 5, {0, stage::kBoss, 8, 8, 0});
  big.actors[0] = room().actors[0];
  StageEdit edit(big);
  int steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 400; ++i) steps += edit.place(1 + i % 14, 10 + (i / 14) % 4, (i / 56) % 2 ? kDesk : kCarpet, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  StageEdit small(room());
  const auto smallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 400; ++i) small.place(1 + i % 14, 10 + (i / 14) % 4, (i / 56) % 2 ? kDesk : kCarpet, 0);
  const double smallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - smallStart).count();
  std::printf("400 edits: %zu actor records, history %zu bytes, %.4f ms an edit (%.4f ms on a 1 kB stage)\n",
              big.actors.size(), edit.historyBytes(), ms / 400, smallMs / 400);
  EXPECT_EQ(steps, 400);
  EXPECT_LT(edit.historyBytes(), 10u << 20);
  for (int i = 0; i < steps; ++i) ASSERT_TRUE(edit.undo());
  EXPECT_FALSE(edit.undo());
  EXPECT_EQ(edit.stage(), big);
}

}  // namespace
