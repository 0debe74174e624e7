// The editor's picture and its handling of clicks and keys, in the test process without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "game/actors/OfficeLady.h"
#include "editor/EditorLayout.h"
#include "editor/EditorPanel.h"
#include "editor/EditorScreen.h"
#include "editor/PlayTest.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/Application.h"
#include "platform/files/FileBytes.h"
#include "platform/files/GamePath.h"
#include "platform/input/Keys.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

namespace {
namespace fs = std::filesystem;
using namespace editor;

class EditorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataFolder(PIMBROOK_DATA_DIR);
    Application.setClock(TApplication::Clock::Virtual);
    setMessageBoxHeadless(true);
    installEnemyFactory();
    resetWorld();
  }
  void TearDown() override { resetWorld(); }

  static std::string shippedStage(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/dat/ZelkMap%02d.dat", n);
    return PIMBROOK_DATA_DIR + std::string(name);
  }
  static WindowInput click(int x, int y, int button) {
    WindowInput in;
    in.type = WindowInput::Type::MouseDown;
    in.x = x;
    in.y = y;
    in.button = button;
    return in;
  }
  static WindowInput key(InputKey k, bool ctrl = false, bool shift = false) {
    WindowInput in;
    in.key = k;
    in.ctrl = ctrl;
    in.shift = shift;
    return in;
  }
  // A cell shows its ground one band below its own row (its chip's lower half).
  static WindowInput clickCell(int x, int y, int button) { return click(x * 32 + 16, (y + 1) * 24 + 12, button); }
};

// What the intro shows, drawn by the main window itself.
std::vector<Pixel> gameFirstFrame(const std::string& stageFile) {
  std::unique_ptr<GameWindow> window(openHeadlessWindow(512, 432));
  TMainForm form(window.get(), FormSettings{1, StageSource::firstFromFile(stageFile)});
  form.StageNumber = 0;
  form.StartStage();
  const TBitmap& shown = form.visiblePicture();
  return std::vector<Pixel>(shown.pixels(), shown.pixels() + 512 * 432);
}

TEST_F(EditorScreenTest, TheStageLooksExactlyAsTheGameStartsIt) {
  for (int n : {1, 5, 8}) {
    SCOPED_TRACE(n);
    const std::vector<Pixel> game = gameFirstFrame(shippedStage(n));
    resetWorld();
    std::string why;
    std::optional<StageEdit> edit = StageEdit::open(shippedStage(n), &why);
    ASSERT_TRUE(edit) << why;
    StagePicture picture;
    picture.drawFirstFrame(edit->stage());
    const TBitmap& drawn = picture.picture();
    ASSERT_EQ(drawn.width(), 512);
    int differing = 0;
    for (int i = 0; i < 512 * 432; ++i) differing += drawn.pixels()[i] != game[i];
    EXPECT_EQ(differing, 0);

    // The editor shows that picture at the same place, down to the status band it leaves out:
    // only the cursor, the marks and the faded tea set lie over it.
    EditorScreen screen(*edit, shippedStage(n));
    int same = 0;
    for (int y = 0; y < 384; ++y)
      for (int x = 0; x < 512; ++x) same += screen.picture().pixelAt(x, y) == game[y * 512 + x];
    EXPECT_GT(same, 512 * 384 * 95 / 100);
  }
}

TEST_F(EditorScreenTest, AStageTheGameCouldNotLoadIsStillDrawn) {
  stage::StageData s = newStage();
  s.actors.clear();                                   // no player
  s.floorAt(4, 4) = {99, stage::kObstacle};           // an unknown obstacle
  s.actors.push_back({0, 0x55, 3, 3, 0});             // an unknown actor
  s.actors.push_back({0, stage::kBoss, 20, 3, 0});    // off the grid
  std::vector<std::uint8_t> drawable = drawableBytes(s);
  EXPECT_EQ(drawable.size(), 1024u);                  // no actor left to draw
  EXPECT_EQ(drawableBytes(newStage()), stage::toBytes(newStage()));
  StageEdit edit(s);
  EditorScreen screen(edit, "broken.dat");
  EXPECT_FALSE(edit.problems().empty());
  EXPECT_EQ(screen.picture().pixelAt(4 * 32 + 16, 5 * 24 + 12), 0u);  // the unknown cell shows black
}

// What breaks a rule is drawn where it was put: a 17th enemy, a second actor on a cell, a
// floor on the border, and the bottom row under the game's status band.
TEST_F(EditorScreenTest, WhatBreaksARuleIsDrawnWhereItWasPut) {
  stage::StageData base = newStage();
  for (int i = 0; i < 16; ++i) base.actors.push_back({0, stage::kOfficeWorker, static_cast<std::int8_t>(1 + i % 14), static_cast<std::int8_t>(2 + i / 14 * 7), 1});
  struct Case {
    const char* what;
    std::function<void(stage::StageData&)> change;
    int x, y;  // the cell whose ground shows the change
  };
  const Case cases[] = {
      {"a 17th enemy", [](stage::StageData& s) { s.actors.push_back({0, stage::kBoss, 5, 5, 1}); }, 5, 5},
      {"a second actor on a cell", [](stage::StageData& s) { s.actors.push_back({0, stage::kBoss, 1, 2, 1}); }, 1, 2},
      // Placed as the editor places it: the walls above and below join again without it.
      {"a floor on the border",
       [](stage::StageData& s) {
         StageEdit e(s);
         e.place(0, 6, palette()[firstOf(Layer::Floor) + 3], 0);
         s = e.stage();
       },
       0, 6},
      {"a desk in the bottom row", [](stage::StageData& s) { s.floorAt(6, 15) = {23, stage::kObstacle}; }, 6, 15},
  };
  StagePicture before;
  before.draw(base);
  const TBitmap& plain = before.picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::StageData changed = base;
    c.change(changed);
    StagePicture after;
    after.draw(changed);
    int differing = 0;
    for (int y = c.y * 24; y < (c.y + 2) * 24; ++y)
      for (int x = c.x * 32; x < (c.x + 1) * 32; ++x) differing += after.picture().pixelAt(x, y) != plain.pixelAt(x, y);
    EXPECT_GT(differing, 50);
  }
}

TEST_F(EditorScreenTest, ClicksAndKeysEditTheStage) {
  StageEdit edit(newStage());
  EditorScreen screen(edit, (fs::temp_directory_path() / "screen.dat").string());
  const std::vector<Piece>& pieces = palette();
  EXPECT_EQ(pieces[screen.chosen()].layer, Layer::Obstacle);  // the palette starts on the first obstacle
  EXPECT_EQ(screen.chosen(), firstObstacle());
  EXPECT_EQ(pieces[firstObstacle() - 1].layer, Layer::Floor);

  // A left click puts the piece in the cell, a right click clears it again.
  EXPECT_TRUE(screen.handle(clickCell(3, 5, 1)));
  EXPECT_EQ(edit.stage().floorAt(3, 5), (stage::Code{0, stage::kObstacle}));
  EXPECT_EQ(screen.cursorX(), 3);
  EXPECT_EQ(screen.cursorY(), 5);
  EXPECT_TRUE(screen.handle(clickCell(3, 5, 3)));
  EXPECT_EQ(edit.stage().floorAt(3, 5), (stage::Code{0, stage::kFloor}));

  // Tab and Shift+Tab step through the palette, wrapping around.
  screen.handle(key(InputKey::Tab));
  EXPECT_EQ(screen.chosen(), firstObstacle() + 1);
  screen.handle(key(InputKey::Tab, false, true));
  screen.handle(key(InputKey::Tab, false, true));
  EXPECT_EQ(screen.chosen(), firstObstacle() - 1);

  // The actors' tab, R turns the actor to place; arrows and Space place it at the cursor.
  Layer layer = Layer::Floor;
  const int tabX = layout::PanelLeft + 3 * layout::TabWidth + 5, tabY = layout::TabsTop + 5;
  ASSERT_TRUE(layerTabAt(tabX, tabY, layer));
  EXPECT_EQ(layer, Layer::Actor);
  screen.handle(click(tabX, tabY, 1));
  screen.handle(key(InputKey::Tab));  // the OfficeWorker
  ASSERT_EQ(pieces[screen.chosen()].kind, stage::kOfficeWorker);
  screen.handle(key(InputKey::R));
  EXPECT_EQ(screen.facing(), 2);
  screen.handle(key(InputKey::Right));
  screen.handle(key(InputKey::Down));
  screen.handle(key(InputKey::Space));
  ASSERT_EQ(edit.actorAt(4, 6), 1);
  EXPECT_EQ(edit.stage().actors[1].facing, 2);
  screen.handle(key(InputKey::R));  // the actor under the cursor turns
  EXPECT_EQ(edit.stage().actors[1].facing, 3);

  // A click in the palette chooses that piece.
  EXPECT_EQ(paletteIndexAt(layout::PanelLeft + 10, layout::ListTop + 10, 0, Layer::Floor), 0);
  EXPECT_EQ(paletteIndexAt(layout::PanelLeft + 10, layout::ListTop + 10, 0, Layer::Item), firstOf(Layer::Item));

  // Ctrl+Z and Ctrl+Y undo and redo.
  screen.handle(key(InputKey::Z, true));
  EXPECT_EQ(edit.stage().actors[1].facing, 2);
  screen.handle(key(InputKey::Y, true));
  EXPECT_EQ(edit.stage().actors[1].facing, 3);
}

// F6 plays from the cursor's cell: the player is moved there in the stage played alone.
TEST_F(EditorScreenTest, F6PlaysFromTheCursorsCellAndLeavesTheStageAsItWas) {
  StageEdit edit(newStage());
  EditorScreen screen(edit, (fs::temp_directory_path() / "f6.dat").string());
  std::vector<stage::StageData> played;
  screen.onPlay = [&](const stage::StageData& s) { played.push_back(s); };
  const stage::StageData before = edit.stage();
  WindowInput move;
  move.type = WindowInput::Type::MouseMove;
  move.x = 3 * 32 + 16;
  move.y = 10 * 24 + 12;
  screen.handle(move);
  ASSERT_EQ(screen.cursorX(), 3);
  ASSERT_EQ(screen.cursorY(), 9);
  screen.handle(key(InputKey::F6));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].actors[0].kind, stage::kPlayer);
  EXPECT_EQ(played[0].actors[0].x, 3);
  EXPECT_EQ(played[0].actors[0].y, 9);
  EXPECT_EQ(edit.stage(), before);
  EXPECT_FALSE(edit.canUndo());

  // On a wall the player cannot start: said, nothing played.
  move.x = 0 * 32 + 16;
  screen.handle(move);
  screen.handle(key(InputKey::F6));
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(screen.message().rfind("Cannot play from (0, 9)", 0), 0u) << screen.message();
}

// Tabs by key, the wheel within the tab that is lit, and turning either way.
TEST_F(EditorScreenTest, TabKeysTheWheelAndTurningBothWays) {
  StageEdit edit(newStage());
  EditorScreen screen(edit, (fs::temp_directory_path() / "tabs.dat").string());
  const std::vector<Piece>& pieces = palette();
  struct Step {
    WindowInput input;
    Layer layer;  // the tab lit (the chosen piece's) afterwards
  };
  const Step steps[] = {
      {key(InputKey::PageDown), Layer::Item},         {key(InputKey::PageDown), Layer::Actor},
      {key(InputKey::PageDown), Layer::Floor},        {key(InputKey::PageUp), Layer::Actor},
      {key(InputKey::Tab, true), Layer::Floor},       {key(InputKey::Tab, true, true), Layer::Actor},
  };
  for (const Step& s : steps) {
    screen.handle(s.input);
    EXPECT_EQ(pieces[screen.chosen()].layer, s.layer);
    EXPECT_EQ(screen.chosen(), firstOf(s.layer));
  }
  // The wheel never scrolls the list past the obstacles' own rows.
  screen.handle(key(InputKey::PageUp));
  screen.handle(key(InputKey::PageUp));
  ASSERT_EQ(pieces[screen.chosen()].layer, Layer::Obstacle);
  WindowInput wheel;
  wheel.type = WindowInput::Type::Wheel;
  wheel.x = layout::PanelLeft + 20;
  wheel.y = layout::ListTop + 20;
  wheel.wheel = -100;  // far down
  screen.handle(wheel);
  const int last = paletteIndexAt(layout::PanelLeft + 10,  // 49 obstacles: the last alone on its row
                                  layout::ListTop + (layout::ListRows - 1) * layout::RowHeight + 10,
                                  paletteRows(Layer::Obstacle) - layout::ListRows, Layer::Obstacle);
  EXPECT_EQ(last, firstOf(Layer::Item) - 1);  // the last obstacle shows at the bottom, no item after it
  screen.handle(click(layout::PanelLeft + 10, layout::ListTop + (layout::ListRows - 1) * layout::RowHeight + 10, 1));
  EXPECT_EQ(screen.chosen(), firstOf(Layer::Item) - 1);

  // R turns clockwise, Shift+R the other way.
  screen.handle(key(InputKey::R));
  EXPECT_EQ(screen.facing(), 2);
  screen.handle(key(InputKey::R, false, true));
  screen.handle(key(InputKey::R, false, true));
  EXPECT_EQ(screen.facing(), 0);
}

TEST_F(EditorScreenTest, SaveAndPlayOnlyAStageThatKeepsTheRules) {
  const std::string path = (fs::temp_directory_path() / "keys.dat").string();
  StageEdit edit(newStage());
  EditorScreen screen(edit, path);
  int plays = 0;
  screen.onPlay = [&](const stage::StageData& s) {
    ++plays;
    EXPECT_EQ(s, edit.stage());
  };
  screen.handle(key(InputKey::F5));
  EXPECT_EQ(plays, 1);
  screen.handle(key(InputKey::S, true));
  EXPECT_TRUE(fs::exists(path));

  // The player's cell cleared: the rule is broken. F5 refuses with the rule's words; Ctrl+S
  // still writes the work, and says in the same words why it cannot be played yet.
  const stage::ActorRecord player = edit.stage().actors[0];
  screen.handle(clickCell(player.x, player.y, 3));
  ASSERT_FALSE(edit.problems().empty());
  EXPECT_EQ(edit.problems().front().rule, "one-player");
  const std::string words = edit.problems().front().describe();
  fs::remove(path);
  screen.handle(key(InputKey::F5));
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(screen.message(), "Cannot play: " + words);
  screen.handle(key(InputKey::S, true));
  ASSERT_TRUE(fs::exists(path));
  EXPECT_NE(screen.message().find(words), std::string::npos) << screen.message();
  EXPECT_FALSE(edit.modified());
  std::string why;
  std::optional<StageEdit> reopened = StageEdit::open(path, &why);
  ASSERT_TRUE(reopened) << why;
  EXPECT_EQ(reopened->stage(), edit.stage());  // the work is intact
  fs::remove(path);
}

// F5 refuses a stage with two papers missing in the very words --stage-file and --stage-set
// use (StageError.AStageThatBreaksRulesIsRefusedInTheRulesWords).
TEST_F(EditorScreenTest, F5RefusesInTheGamesWords) {
  stage::StageData s = newStage();
  for (stage::Code& item : s.items)
    if (item.kind == stage::kPaper && item.variant >= 2) item = {};
  StageEdit edit(s);
  EditorScreen screen(edit, (fs::temp_directory_path() / "papers.dat").string());
  bool played = false;
  screen.onPlay = [&](const stage::StageData&) { played = true; };
  screen.handle(key(InputKey::F5));
  EXPECT_FALSE(played);
  EXPECT_EQ(screen.message(), "Cannot play: rule 'papers' broken: paper 2 appears 0 times, not once; "
                              "rule 'papers' broken: paper 3 appears 0 times, not once");
}

// A middle click on a wall that joins its neighbours picks the joining wall, on a wall of one
// fixed shape that piece; a turn given to one actor kind is not the next kind's.
TEST_F(EditorScreenTest, PickingWallsAndTurningActors) {
  stage::StageData s = newStage();
  s.floorAt(5, 5) = {1, stage::kObstacle};  // "wall, joins N" with no wall to its north
  StageEdit edit(s);
  EditorScreen screen(edit, (fs::temp_directory_path() / "pick.dat").string());
  const std::vector<Piece>& pieces = palette();
  struct Case {
    int x, y;
    const char* picked;
  };
  for (const Case& c : {Case{0, 5, "wall (joins by itself)"}, Case{5, 5, "wall, joins N"}}) {
    screen.handle(clickCell(c.x, c.y, 2));
    EXPECT_STREQ(pieces[screen.chosen()].name, c.picked) << c.x << ", " << c.y;
  }
  screen.handle(key(InputKey::PageDown));
  screen.handle(key(InputKey::PageDown));
  ASSERT_EQ(pieces[screen.chosen()].layer, Layer::Actor);
  screen.handle(key(InputKey::R));
  EXPECT_EQ(screen.facing(), 2);
  screen.handle(key(InputKey::Tab));  // the next actor kind
  EXPECT_EQ(screen.facing(), 1);      // faces down again
}

}  // namespace

namespace {

// The play test runs the game's own main window in the editor's: its intro picture lands on
// the editor's picture where the editor shows the stage, played from memory: no file is made.
TEST_F(EditorScreenTest, APlayTestShowsTheGamesIntroAndMakesNoFile) {
  std::unique_ptr<GameWindow> outer(openHeadlessWindow(layout::WindowWidth, layout::WindowHeight));
  TBitmap picture(layout::WindowWidth, layout::WindowHeight);
  const std::vector<Pixel> game = gameFirstFrame(shippedStage(4));
  resetWorld();
  std::string why;
  std::optional<StageEdit> edit = StageEdit::open(shippedStage(4), &why);
  ASSERT_TRUE(edit) << why;
  const fs::path temp = fs::temp_directory_path();
  auto tempEntries = [&] {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp)) ++n;
    return n;
  };
  const int before = tempEntries();
  {
    PlayTest play(*outer, picture, edit->stage(), 5);
    EXPECT_FALSE(play.over());
    EXPECT_EQ(tempEntries(), before);
    ASSERT_NE(outer->lastFrame(), nullptr);
    int differing = 0;
    for (int y = 0; y < 432; ++y)
      for (int x = 0; x < 512; ++x) differing += outer->lastFrame()->pixelAt(x, y) != game[y * 512 + x];
    EXPECT_EQ(differing, 0);
    Application.advanceTo(6000);  // the intro is over: play runs, nobody pressed a key
    const int start = edit->actorAt(theActorList.player->cellX, theActorList.player->cellY);
    ASSERT_GE(start, 0);
    EXPECT_EQ(edit->stage().actors[start].kind, stage::kPlayer);
  }
  EXPECT_EQ(tempEntries(), before);
}

}  // namespace

namespace {

// A play test stops where the stage ends, whatever ends it, and says how in one line; it never
// goes on into the game's next stage.
TEST_F(EditorScreenTest, APlayTestEndsWithItsStageAndSaysHow) {
  struct Case {
    const char* what;
    std::string timeline;  // keys held over time, as --keys reads them
    std::uint32_t seed;
    std::string result;    // the start of the line
  };
  std::string papers, why;
  ASSERT_TRUE(readFileText(PIMBROOK_SOURCE_DIR "/tests/stages/timelines/stage01-papers.keys", papers, 1 << 20, &why)) << why;
  const Case cases[] = {
      {"the four papers taken", papers, 1, "Cleared in "},
      {"Escape in play", "8000 Escape\n8100 -\n", 1, "Left after 2 s."},  // play starts at 5 s
      {"Shift+Escape", "6000 Escape+Shift\n6100 -\n", 1, "Cleared in 1 s with Shift+Escape."},
  };
  std::string why2;
  std::optional<StageEdit> edit = StageEdit::open(shippedStage(1), &why2);
  ASSERT_TRUE(edit) << why2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetWorld();
    KeyTimeline timeline;
    std::string error;
    ASSERT_TRUE(timeline.parse(c.timeline, error)) << error;
    TimelineKeys keys(timeline);
    setCurrentKeys(&keys);
    std::unique_ptr<GameWindow> outer(openHeadlessWindow(layout::WindowWidth, layout::WindowHeight));
    TBitmap picture(layout::WindowWidth, layout::WindowHeight);
    Application.resetClock();
    {
      PlayTest play(*outer, picture, edit->stage(), c.seed);
      for (std::int64_t ms = 0; ms < 300000 && !play.over(); ms += 50) Application.advanceTo(ms);
      ASSERT_TRUE(play.over());
      EXPECT_EQ(play.result().rfind(c.result, 0), 0u) << play.result();
      if (c.result == "Cleared in ") {
        EXPECT_NE(play.result().find("by the four papers."), std::string::npos) << play.result();
      }
      // The stage-clear wait never runs out into the tally or a next stage: time moves on and
      // the picture stays as the stage ended.
      ASSERT_NE(outer->lastFrame(), nullptr);
      const TBitmap& shown = *outer->lastFrame();
      const std::vector<Pixel> before(shown.pixels(), shown.pixels() + shown.width() * shown.height());
      Application.advanceTo(Application.now() + 20000);
      EXPECT_TRUE(std::equal(before.begin(), before.end(), outer->lastFrame()->pixels()));
    }
    setCurrentKeys(nullptr);
  }
}

}  // namespace

// The panel lists the rules it has room for and says "and N more (Ctrl+S names them all)":
// Ctrl+S must then name every rule broken, not the first and a count.
TEST_F(EditorScreenTest, CtrlSNamesEveryBrokenRuleAsThePanelPromises) {
  stage::StageData s = newStage();
  for (stage::Code& item : s.items) item = {};
  StageEdit edit(s);
  const std::string path = (fs::temp_directory_path() / "no-items.dat").string();
  EditorScreen screen(edit, path);
  screen.handle(key(InputKey::S, true));
  ASSERT_TRUE(fs::exists(path));
  for (const char* words : {"rule 'papers' broken: paper 0 appears 0 times, not once",
                            "rule 'papers' broken: paper 3 appears 0 times, not once",
                            "rule 'tea-set' broken: no shortcake", "rule 'tea-set' broken: no tea whisk",
                            "rule 'tea-set' broken: no tea cup"})
    EXPECT_NE(screen.message().find(words), std::string::npos) << words << "\nsaid: " << screen.message();
  fs::remove(path);
}

// A message longer than the footer's four lines is shown three lines a page with the page
// named; a click on the footer turns to the next page and round to the first. F5's refusal of a
// stage breaking many rules names every one of them, as the panel's "and N more" says.
TEST_F(EditorScreenTest, ALongMessageIsPagedByAClickOnTheFooter) {
  stage::StageData s = newStage();
  for (stage::Code& item : s.items) item = {};
  StageEdit edit(s);
  EditorScreen screen(edit, (fs::temp_directory_path() / "no-items-f5.dat").string());
  screen.handle(key(InputKey::F5));
  EXPECT_EQ(screen.message(), "Cannot play: " + stage::describeAll(stage::checkStage(s)));
  const int pages = footerPages(screen.message());
  ASSERT_GT(pages, 1);
  const int footerTop = layout::WindowHeight - 4 * layout::LineHeight;
  auto footer = [&] {
    std::vector<std::uint32_t> rows;
    for (int y = footerTop; y < layout::WindowHeight; ++y)
      for (int x = layout::PanelLeft; x < layout::WindowWidth; ++x) rows.push_back(screen.picture().pixelAt(x, y));
    return rows;
  };
  const auto first = footer();
  const std::string said = screen.message();
  EXPECT_TRUE(screen.handle(click(layout::PanelLeft + 40, layout::WindowHeight - 10, 1)));
  EXPECT_NE(footer(), first);
  EXPECT_EQ(screen.message(), said);  // the same message, another page of it
  for (int page = 1; page < pages; ++page) screen.handle(click(layout::PanelLeft + 40, layout::WindowHeight - 10, 1));
  EXPECT_EQ(footer(), first);
}

// Rules broken together are told apart by their frames: each rule of the stage's layout has a
// colour no other one has (the codes and records keep the red every other problem is said in).
TEST(EditorPanelColours, EachRuleHasAColourOfItsOwn) {
  namespace rule = stage::rule;
  const char* rules[] = {rule::kBorderClosed, rule::kReachable,    rule::kPapers,     rule::kTeaSet,    rule::kItemOnFloor,
                         rule::kActorOnFloor, rule::kActorAlone, rule::kOnePlayer, rule::kEnemyLimit};
  for (const char* a : rules)
    for (const char* b : rules)
      if (std::string(a) != b) {
        EXPECT_NE(ruleColor(a), ruleColor(b)) << a << " and " << b;
      }
}

// Beside a row of eight boxes there is room for nine columns: the words give way from names to
// numbers to a count, never to "broken: ..." that names nothing.
TEST(EditorPanelSetRow, TheBrokenStagesAreNamedInTheRoomThereIs) {
  SetView set;
  set.names = {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat", "f.dat", "g.dat", "h.dat"};
  set.playable = {false, true, false, true, true, true, true, true};
  struct Case { int columns; const char* said; };
  const Case cases[] = {
      {40, "broken: 1 a.dat, 3 c.dat"},
      {20, "broken: 1, 3"},
      {9, "2 broken"},
  };
  for (const Case& c : cases) EXPECT_EQ(setRowWords(set, c.columns), c.said) << c.columns;
  set.playable.assign(8, true);
  EXPECT_EQ(setRowWords(set, 40), "all playable");
  EXPECT_EQ(setRowWords(set, 9), "all ok");
}

// An actor record starting outside the grid (an office worker at x = 200, read as -56) is on no
// cell, so no click or Delete reaches it: Ctrl+Delete takes out every such record in one step,
// names their cells, and Ctrl+Z brings them back. Records on the grid stay.
TEST_F(EditorScreenTest, CtrlDeleteTakesOutActorsStartingOutsideTheGrid) {
  stage::StageData s = newStage();
  const std::size_t onGrid = s.actors.size();
  stage::ActorRecord off = s.actors.back();
  off.x = static_cast<std::int8_t>(200);
  off.y = 5;
  s.actors.push_back(off);
  off.x = 3;
  off.y = -1;
  s.actors.push_back(off);
  StageEdit edit(s);
  EditorScreen screen(edit, (fs::temp_directory_path() / "off-grid.dat").string());
  auto brokenActorRecords = [&] {
    int n = 0;
    for (const stage::Problem& p : edit.problems()) n += p.rule == stage::rule::kActorRecord;
    return n;
  };
  ASSERT_EQ(brokenActorRecords(), 2);
  screen.handle(key(InputKey::Delete, true));
  EXPECT_EQ(screen.message(), "Took out 2 actor records starting outside the grid: (-56, 5) (3, -1) (Ctrl+Z undoes).");
  EXPECT_EQ(edit.stage().actors.size(), onGrid);
  EXPECT_EQ(brokenActorRecords(), 0);
  screen.handle(key(InputKey::Delete, true));
  EXPECT_EQ(screen.message(), "No actor record starts outside the grid.");
  screen.handle(key(InputKey::Z, true));
  EXPECT_EQ(edit.stage().actors, s.actors);
}
