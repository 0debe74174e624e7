// The editing operations on a stage, without any window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StageText.h"
#include "editor/StageEdit.h"
#include "platform/files/FileBytes.h"

namespace {
using editor::Layer;
using editor::Piece;
using editor::StageEdit;
namespace fs = std::filesystem;

// A room that keeps every rule: player P facing down, an OfficeWorker w facing left, a desk D.
stage::StageData room() {
  const char* text =
      "legend\n# wall\n. floor 2\nD obstacle 16\n@ floor 2 player down\nw floor 2 officeworker left\n"
      "0 floor 2 paper 0\n1 floor 2 paper 1\n2 floor 2 paper 2\n3 floor 2 paper 3\ns floor 2 shortcake 1\n"
      "x floor 2 tyaki 0\ny floor 2 tyaki 1\nz floor 2 tyaki 2\nu floor 2 yunomi 0\n$ floor 2 score 2\nmap\n"
      "################\n#@.0.1.2.3.....#\n#..............#\n#.s.x.y.z.u.$..#\n#.....w...D....#\n"
      "#..............#\n#..............#\n#..............#\n#..............#\n#..............#\n"
      "#..............#\n#..............#\n#..............#\n#..............#\n#..............#\n"
      "################\n";
  stage::TextResult r = stage::parseText(text);
  EXPECT_TRUE(r.ok) << r.error;
  return r.stage;
}

Piece piece(Layer layer, std::uint8_t kind, std::uint8_t variant = 0) { return {layer, kind, variant, "test piece"}; }
const Piece kCarpet = piece(Layer::Floor, stage::kFloor, 0);
const Piece kDesk = piece(Layer::Obstacle, stage::kObstacle, 16);
const Piece kPaper1 = piece(Layer::Item, stage::kPaper, 1);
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
      // An item on an obstacle: the obstacle gives way to floor (the last floor chosen: 2 here).
      {"score item on the desk", 10, 4, kScore, {2, stage::kFloor}, {3, stage::kScoreItem}, 0},
      {"paper on the wall", 0, 5, kPaper1, {2, stage::kFloor}, {1, stage::kPaper}, 0},
      {"boss on the desk", 10, 4, kBoss, {2, stage::kFloor}, {}, 1},
      {"boss over the worker", 6, 4, kBoss, {2, stage::kFloor}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageEdit edit(room());
    edit.setFloorVariant(2);
    ASSERT_TRUE(edit.place(c.x, c.y, c.piece, 3));
    EXPECT_EQ(edit.stage().floorAt(c.x, c.y), c.floor);
    EXPECT_EQ(edit.stage().itemAt(c.x, c.y), c.item);
    int at = 0;
    for (const stage::ActorRecord& a : edit.stage().actors) at += a.x == c.x && a.y == c.y;
    EXPECT_EQ(at, c.actorsAtCell);
    EXPECT_TRUE(edit.canUndo());
  }
}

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
  ASSERT_EQ(edit.stage().actors.size(), 2u);
  EXPECT_EQ(edit.stage().actors[0], (stage::ActorRecord{0, stage::kPlayer, 4, 8, 2}));
  // An actor placed on another takes its place in the file's order.
  ASSERT_TRUE(edit.place(6, 4, kBoss, 0));
  EXPECT_EQ(edit.stage().actors[1], (stage::ActorRecord{0, stage::kBoss, 6, 4, 0}));
  // The player placed on the boss: one actor on the cell, one player in the stage.
  ASSERT_TRUE(edit.place(6, 4, kPlayer, 1));
  ASSERT_EQ(edit.stage().actors.size(), 1u);
  EXPECT_EQ(edit.stage().actors[0], (stage::ActorRecord{0, stage::kPlayer, 6, 4, 1}));
}

TEST(StageEdit, ClearLeavesPlainFloorAndTurnGoesClockwise) {
  StageEdit edit(room());
  edit.setFloorVariant(5);
  ASSERT_TRUE(edit.clear(10, 4));  // the desk
  EXPECT_EQ(edit.stage().floorAt(10, 4), (stage::Code{5, stage::kFloor}));
  ASSERT_TRUE(edit.clear(1, 1));  // the player on floor 2: the floor stays
  EXPECT_EQ(edit.stage().floorAt(1, 1), (stage::Code{2, stage::kFloor}));
  EXPECT_EQ(edit.actorAt(1, 1), -1);
  ASSERT_TRUE(edit.clear(3, 1));
  EXPECT_EQ(edit.stage().itemAt(3, 1), stage::Code{});
  EXPECT_FALSE(edit.clear(7, 7));  // already plain floor: no step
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
  const stage::StageData afterDesk = edit.stage();
  ASSERT_TRUE(edit.turn(6, 4));
  EXPECT_FALSE(edit.place(7, 7, kDesk, 0));  // the same again changes nothing and is no step
  ASSERT_TRUE(edit.undo());
  EXPECT_EQ(edit.stage(), afterDesk);
  ASSERT_TRUE(edit.undo());
  EXPECT_EQ(edit.stage(), start);
  EXPECT_FALSE(edit.modified());
  EXPECT_FALSE(edit.undo());
  ASSERT_TRUE(edit.redo());
  EXPECT_EQ(edit.stage(), afterDesk);
  ASSERT_TRUE(edit.clear(1, 1));
  EXPECT_FALSE(edit.canRedo());
  EXPECT_FALSE(edit.redo());
}

TEST(StageEdit, SavingRefusesABrokenStageAndWritesTheBytesOfAGoodOne) {
  const std::string path = tempPath("edited.dat");
  StageEdit edit(room());
  ASSERT_TRUE(edit.clear(3, 1));  // paper 0 gone
  StageEdit::SaveResult refused = edit.save(path);
  EXPECT_FALSE(refused.saved);
  EXPECT_EQ(refused.message, "not saved: rule 'papers' broken: paper 0 appears 0 times, not once");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(edit.modified());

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
    const std::string copy = tempPath("copy.dat");
    fs::copy_file(std::string(PIMBROOK_DATA_DIR) + name, copy, fs::copy_options::overwrite_existing);
    std::string why;
    std::optional<StageEdit> edit = StageEdit::open(copy, &why);
    ASSERT_TRUE(edit) << why;
    EXPECT_FALSE(edit->modified());
    ASSERT_TRUE(edit->save(copy).saved);
    EXPECT_EQ(fileBytes(copy), original);
    ASSERT_TRUE(edit->place(7, 7, kDesk, 0) || edit->place(7, 7, kCarpet, 0));
    ASSERT_TRUE(edit->undo());
    ASSERT_TRUE(edit->save(copy).saved);
    EXPECT_EQ(fileBytes(copy), original);
  }
}

TEST(StageEdit, OpeningTellsANewFileFromOneThatIsNoStage) {
  std::string why;
  std::optional<StageEdit> fresh = StageEdit::open(tempPath("not-there-yet.dat"), &why);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->stage(), editor::newStage());
  EXPECT_TRUE(fresh->modified());  // never written yet

  const std::string shortFile = tempPath("short.dat");
  std::vector<std::uint8_t> bytes(100, 0);
  ASSERT_TRUE(stage::writeFile(shortFile, bytes));
  EXPECT_FALSE(StageEdit::open(shortFile, &why));
  EXPECT_NE(why.find("shorter than the 1024 bytes"), std::string::npos) << why;
  EXPECT_FALSE(StageEdit::open(fs::temp_directory_path().string(), &why));
  EXPECT_EQ(why, "it is a folder");
}

}  // namespace
