#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "stagefile/StageCheck.h"
#include "stagefile/StageText.h"

namespace {

// A tiny stage that keeps every rule; each bad case below breaks exactly one.
const std::vector<std::string> kGoodRows = {
    "################", "#@.0.1.2.3.....#", "#..............#", "#.s.x.y.z.u....#", "#.....d........#",
    "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
    "################"};

// The parser wants 16 map rows, so a case may swap a row but not drop one. The extra text follows
// the map, where the items and actors sections go.
std::string stageText(const std::vector<std::string>& rows, const std::string& extra = "") {
  std::string t =
      "legend\n# wall\nD obstacle 16\n. floor 0\n@ floor 0 player down\nd floor 0 dummydoll left\n"
      "0 floor 0 paper 0\n1 floor 0 paper 1\n2 floor 0 paper 2\n3 floor 0 paper 3\ns floor 0 shortcake 2\n"
      "x floor 0 tyaki 0\ny floor 0 tyaki 1\nz floor 0 tyaki 2\nu floor 0 yunomi 0\nmap\n";
  for (const std::string& r : rows) t += r + "\n";
  return t + extra;
}

// A parse error is recorded without stopping the test, since a function that returns a value
// cannot use ASSERT_TRUE.
stage::StageData compile(const std::string& text) {
  stage::TextResult r = stage::parseText(text);
  EXPECT_TRUE(r.ok) << r.error;
  return r.stage;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StageText, MapMarksBecomeItemsAndActorsInRowOrder) {
  stage::StageData s = compile(stageText(kGoodRows, "actors\nboss 5 8 up\n"));
  EXPECT_EQ(s.itemAt(3, 1), (stage::Code{0, stage::kPaper}));
  EXPECT_EQ(s.itemAt(2, 3), (stage::Code{2, stage::kShortcake}));
  EXPECT_EQ(s.itemAt(8, 3), (stage::Code{2, stage::kTyaki}));
  // Actors of the map come first, row by row, and those of the actors section follow. Facing is 1
  // for down, 2 for left and 3 for up.
  ASSERT_EQ(s.actors.size(), 3u);
  EXPECT_EQ(s.actors[0], (stage::ActorRecord{0, stage::kPlayer, 1, 1, 1}));
  EXPECT_EQ(s.actors[1], (stage::ActorRecord{0, stage::kDummyDoll, 6, 4, 2}));
  EXPECT_EQ(s.actors[2], (stage::ActorRecord{0, stage::kBoss, 5, 8, 3}));
  std::vector<std::uint8_t> bytes = stage::toBytes(s);
  // 256 cells of floor and 256 of items at 2 bytes each make 1024; then come three actors of 5
  // bytes.
  ASSERT_EQ(bytes.size(), 1024u + 15u);
  // Cell (3, 1) is number 19, so its code starts at 512 + 38 and its kind is the second byte, 551.
  EXPECT_EQ(bytes[512 + 2 * (1 * 16 + 3) + 1], 0xD0);  // item section, cell (3, 1)
}

// The variant of a wall is the sum of its joined sides: north 1, east 2, south 4, west 8. Beyond
// the grid counts as wall, so a top row cell with floor to its south gets 1 + 2 + 8 = 11.
TEST(StageText, WallsJoinTheirNeighbours) {
  stage::StageData s = compile(stageText(kGoodRows));
  // Top-left corner: walls east and south, and off the grid to the north and west.
  EXPECT_EQ(s.floorAt(0, 0), (stage::Code{15, stage::kObstacle}));
  // Top row above floor: open to the south only.
  EXPECT_EQ(s.floorAt(5, 0), (stage::Code{1 | 2 | 8, stage::kObstacle}));
  // Left column beside floor: open to the east.
  EXPECT_EQ(s.floorAt(0, 5), (stage::Code{1 | 4 | 8, stage::kObstacle}));
}

TEST(StageText, DumpCompilesBackToTheSameBytes) {
  for (int n = 1; n <= 8; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "/assets/stages/stage%02d.txt", n);
    stage::StageData s = compile(readAll(std::string(PIMBROOK_SOURCE_DIR) + name));
    stage::TextResult again = stage::parseText(stage::dumpText(s));
    ASSERT_TRUE(again.ok) << name << ": " << again.error;
    // Bytes are compared, not texts, as a dump need not repeat the marks and layout of the source
    // file.
    EXPECT_EQ(stage::toBytes(again.stage), stage::toBytes(s)) << name;
  }
}

TEST(StageText, DumpKeepsOddBytesThatHaveNoName) {
  stage::StageData s = compile(stageText(kGoodRows));
  s.floorAt(4, 4) = {0x33, 0x77};          // unknown cell kind
  s.floorAt(5, 5) = {0x09, stage::kFloor};  // floor variant beyond the list
  s.itemAt(6, 6) = {0x05, 0x00};            // empty item with a variant
  s.itemAt(7, 7) = {0x01, 0xA0};            // fire ball: not allowed in a file
  // Neither the place (-3, 20) nor facing 7 is valid, yet the record has to survive.
  s.actors.push_back({0xFF, 0x42, -3, 20, 7});
  // A known kind this time, with only the facing past 3.
  s.actors.push_back({0x00, stage::kBoss, 2, 2, 4});
  stage::TextResult again = stage::parseText(stage::dumpText(s));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.stage, s);
}

TEST(StageText, DumpFallsBackToCodeRowsWhenLegendCharactersRunOut) {
  stage::StageData s;
  // Every cell gets its own variant, 0 to 255, so 256 different codes would each want a legend
  // character.
  for (int i = 0; i < stage::kCells; ++i) s.floors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i % 7)};
  std::string text = stage::dumpText(s);
  EXPECT_NE(text.find("codes\n"), std::string::npos);
  stage::TextResult again = stage::parseText(text);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.stage, s);
}

TEST(StageText, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    // A part of the message, not all of it.
    std::string expected;
  };
  const Case cases[] = {
      {"legend\n. floor 9\n", "line 2"},
      {"legend\n. floor 0\nmap\n................\n", "1 rows, not 16"},
      {"legend\n. floor 0\nmap\n.......?........\n", "not in the legend"},
      {stageText(kGoodRows, "items\npaper 0 1 1\npaper 1 1 1\n"), "a second item"},
      {stageText(kGoodRows, "actors\nboss 1 1 sideways\n"), "facing"},
      {stageText(kGoodRows, "items\nteapot 0 1 1\n"), "unknown item"},
  };
  for (const Case& c : cases) {
    stage::TextResult r = stage::parseText(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
}

TEST(StageCheck, GoodStagePasses) {
  std::vector<stage::Problem> p = stage::checkStage(compile(stageText(kGoodRows)));
  // The message is built only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(p.empty()) << p.front().describe();
}

TEST(StageCheck, EachBrokenRuleIsNamed) {
  struct Case {
    const char* what;
    // The map row to replace, or -1 for none.
    int row;
    std::string replacement;  // a new map row, or empty to keep the map
    std::string extra;        // more text after the map
    // Null marks the walled-off paper, which needs cells changed after parsing.
    const char* rule;
  };
  // Coordinates are column, then row. The score item at (7, 0) lies on the top border, and two
  // actors meet where a boss is put on the player at (1, 1). The enemy limit case adds sixteen
  // bosses; with the doll already on the map they make seventeen.
  const Case cases[] = {
      {"hole in the border", 0, "#######.########", "", stage::rule::kBorderClosed},
      {"no player", 1, "#..0.1.2.3.....#", "", stage::rule::kOnePlayer},
      {"two players", 4, "#.....d...@....#", "", stage::rule::kOnePlayer},
      {"paper missing", 1, "#@.0.1.2.......#", "", stage::rule::kPapers},
      {"paper twice", 4, "#.....d...0....#", "", stage::rule::kPapers},
      {"no shortcake", 3, "#...x.y.z.u....#", "", stage::rule::kTeaSet},
      {"tyaki missing", 3, "#.s.x...z.u....#", "", stage::rule::kTeaSet},
      {"no yunomi", 3, "#.s.x.y.z......#", "", stage::rule::kTeaSet},
      {"item on a desk", -1, "", "items\nscore 1 7 0\n", stage::rule::kItemOnFloor},
      {"actor on a desk", 6, "#.....D........#", "actors\nboss 6 6 up\n", stage::rule::kActorOnFloor},
      {"two actors on one cell", -1, "", "actors\nboss 1 1 up\n", stage::rule::kActorAlone},
      {"paper walled off", 2, "#..D...........#", "", nullptr},
      {"seventeen enemies", -1, "",
       "actors\nboss 1 10 up\nboss 2 10 up\nboss 3 10 up\nboss 4 10 up\nboss 5 10 up\nboss 6 10 up\n"
       "boss 7 10 up\nboss 8 10 up\nboss 9 10 up\nboss 10 10 up\nboss 11 10 up\nboss 12 10 up\n"
       "boss 13 10 up\nboss 14 10 up\nboss 1 11 up\nboss 2 11 up\n",
       stage::rule::kEnemyLimit},
      {"unknown actor kind", -1, "", "actors\nrecord 00 33 5 5 1\n", stage::rule::kActorRecord},
      {"facing out of range", -1, "", "actors\nrecord 00 11 5 5 4\n", stage::rule::kActorRecord},
      {"bad item kind", -1, "", "items\ncode 00 A0 5 5\n", stage::rule::kItemCode},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = kGoodRows;
    if (c.row >= 0) rows[static_cast<std::size_t>(c.row)] = c.replacement;
    stage::StageData s = compile(stageText(rows, c.extra));
    if (!c.rule) {  // a reachable variant of the same stage must pass; a wall around paper 0 must not
      // Paper 0 lies at (3, 1) with the border to its north; these cells close the other three
      // sides.
      s.floorAt(3, 2) = {0, stage::kObstacle};
      s.floorAt(2, 1) = {0, stage::kObstacle};
      s.floorAt(4, 1) = {0, stage::kObstacle};
    }
    std::vector<stage::Problem> p = stage::checkStage(s);
    const char* rule = c.rule ? c.rule : stage::rule::kReachable;
    // The call of front() below needs at least one problem.
    ASSERT_FALSE(p.empty()) << c.what;
    // Only the first problem is compared, so a case may cause others as long as its own rule is
    // reported first.
    EXPECT_EQ(p.front().rule, rule) << c.what << ": " << p.front().describe();
  }
}

TEST(StageCheck, ReachabilityNamesTheCell) {
  stage::StageData s = compile(stageText(kGoodRows));
  s.floorAt(9, 2) = {0, stage::kObstacle};  // box in paper 3 at (9, 1)
  s.floorAt(8, 1) = {0, stage::kObstacle};
  s.floorAt(10, 1) = {0, stage::kObstacle};
  std::vector<stage::Problem> p = stage::checkStage(s);
  // The diagonal neighbours (8, 2) and (10, 2) are still floor, so this also shows that a path
  // takes no diagonal steps.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].rule, stage::rule::kReachable);
  EXPECT_EQ(p[0].x, 9);
  EXPECT_EQ(p[0].y, 1);
}

// Each rule is checked on its own: a broken border, a broken record or a missing player do
// not hide a paper walled in, and reachability walks the border as if it were closed.
TEST(StageCheck, EachRuleIsCheckedOnItsOwn) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> rows;  // map rows replaced
    std::vector<std::pair<int, int>> walls;           // cells made walls
    std::vector<std::string> expected;               // rule (x, y), in the check's order
  };
  const std::vector<std::pair<int, int>> aroundPaper0 = {{2, 1}, {4, 1}, {3, 2}};
  const Case cases[] = {
      {"border open, paper 0 walled in", {{0, "#######.########"}}, aroundPaper0,
       {"border-closed (7, 0)", "reachable (3, 1)"}},
      {"paper 0 reached only through the open border", {{0, "#...############"}}, aroundPaper0,
       {"border-closed (1, 0)", "border-closed (2, 0)", "border-closed (3, 0)", "reachable (3, 1)"}},
      {"a paper missing, another walled in", {{1, "#@.0.1.2.......#"}}, aroundPaper0,
       {"papers (-1, -1)", "reachable (3, 1)"}},
      {"no player: nothing to walk from", {{1, "#..0.1.2.3.....#"}}, aroundPaper0, {"one-player (-1, -1)"}},
      {"a paper on a wall is not also unreachable", {}, {{3, 1}}, {"item-on-floor (3, 1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows = kGoodRows;
    for (const auto& [row, text] : c.rows) rows[static_cast<std::size_t>(row)] = text;
    stage::StageData s = compile(stageText(rows));
    for (auto [x, y] : c.walls) s.floorAt(x, y) = {0, stage::kObstacle};
    std::vector<std::string> got;
    for (const stage::Problem& p : stage::checkStage(s))
      got.push_back(p.rule + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
    EXPECT_EQ(got, c.expected);
  }
}

// The one text every refusal uses: each broken rule in turn.
TEST(StageCheck, EveryBrokenRuleInOneText) {
  std::vector<std::string> rows = kGoodRows;
  rows[0] = "#######.########";
  stage::StageData s = compile(stageText(rows));
  for (auto [x, y] : {std::pair{2, 1}, {4, 1}, {3, 2}}) s.floorAt(x, y) = {0, stage::kObstacle};
  EXPECT_EQ(stage::describeAll(stage::checkStage(s)),
            "rule 'border-closed' broken at cell (7, 0): border cell is not an obstacle; "
            "rule 'reachable' broken at cell (3, 1): item cannot be reached from the player's start");
  EXPECT_EQ(stage::playProblem(stage::toBytes(compile(stageText(kGoodRows)))), "");
  EXPECT_EQ(stage::playProblem(std::vector<std::uint8_t>(1030)),
            "rule 'file-layout' broken: actor section of 6 bytes ends inside a 5-byte record");
}

TEST(StageData, FileLayoutErrors) {
  std::string why;
  EXPECT_FALSE(stage::fromBytes(std::vector<std::uint8_t>(1023), &why));
  // Eight bytes after the cells hold one actor record and only a part of another.
  EXPECT_FALSE(stage::fromBytes(std::vector<std::uint8_t>(1024 + 8), &why));
  EXPECT_NE(why.find("5-byte"), std::string::npos);
  // A bare 1024 bytes is a complete layout: a stage without a player is read here without
  // complaint.
  std::optional<stage::StageData> empty = stage::fromBytes(std::vector<std::uint8_t>(1024), &why);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->actors.empty());
}

// The command line: check exits 1 naming the rule (compile writes such a stage only with --force); compile and dump round-trip through files.
TEST(StageToolCommand, CheckFailsNamingTheRuleAndCompileDumpRoundTrip) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("stagetool-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::string> rows = kGoodRows;
  rows[0] = "#######.########";
  std::ofstream(dir / "bad.txt") << stageText(rows);
  std::ofstream(dir / "good.txt") << stageText(kGoodRows);
  std::string tool = STAGETOOL_EXE;
  auto run = [&](const std::string& args) {
    return std::system((tool + " " + args + " >" + (dir / "out.txt").string() + " 2>&1").c_str());
  };
  ASSERT_EQ(run("compile --force " + (dir / "bad.txt").string() + " " + (dir / "bad.dat").string()), 0);
  EXPECT_NE(run("check " + (dir / "bad.dat").string()), 0);
  std::string message = readAll((dir / "out.txt").string());
  EXPECT_NE(message.find("border-closed"), std::string::npos) << message;
  EXPECT_NE(message.find("(7, 0)"), std::string::npos) << message;

  ASSERT_EQ(run("compile " + (dir / "good.txt").string() + " " + (dir / "good.dat").string()), 0);
  EXPECT_EQ(run("check " + (dir / "good.dat").string()), 0);
  ASSERT_EQ(run("dump " + (dir / "good.dat").string()), 0);
  fs::copy_file(dir / "out.txt", dir / "dumped.txt");
  ASSERT_EQ(run("compile " + (dir / "dumped.txt").string() + " " + (dir / "again.dat").string()), 0);
  EXPECT_EQ(readAll((dir / "good.dat").string()), readAll((dir / "again.dat").string()));
  fs::remove_all(dir);
}

// Files go through the shared reader and atomic writer: a failed compile leaves the stage that
// was there whole, and a folder or a pipe is no stage file.
TEST(StageToolCommand, FailedWritesKeepTheOldFileAndOnlyRegularFilesAreRead) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("stagetool-files-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "good.txt") << stageText(kGoodRows);
  std::string tool = STAGETOOL_EXE;
  auto run = [&](const std::string& args) {
    return std::system((tool + " " + args + " >" + (dir / "out.txt").string() + " 2>&1").c_str());
  };
  ASSERT_EQ(run("compile " + (dir / "good.txt").string() + " " + (dir / "good.dat").string()), 0);
  const std::string before = readAll((dir / "good.dat").string());
  // The folder the new file would be made in cannot be written: the old file stays as it was.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = ::access(dir.c_str(), W_OK) == 0;  // root writes anyway
  if (!writable) {
    // Without write permission on the folder no new file can be made in it, though existing ones
    // can still be written: a tool that wrote straight into good.dat would succeed here. out.txt
    // is there from the run above, so the redirect still works.
    EXPECT_NE(run("compile " + (dir / "good.txt").string() + " " + (dir / "good.dat").string() + " 2>/dev/null"), 0);
    EXPECT_EQ(readAll((dir / "good.dat").string()), before);
  }
  // Must come before the next steps, which make a pipe in the folder and at last delete it.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_NE(run("compile " + (dir / "good.txt").string() + " " + (dir / "no/such/folder.dat").string()), 0);
  EXPECT_NE(readAll((dir / "out.txt").string()).find("cannot write"), std::string::npos);

  EXPECT_NE(run("check " + dir.string()), 0);
  EXPECT_NE(readAll((dir / "out.txt").string()).find("it is a folder"), std::string::npos) << readAll((dir / "out.txt").string());
  ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
  EXPECT_NE(run("check " + (dir / "pipe.dat").string()), 0);  // returns at once, never waits for a writer
  EXPECT_NE(readAll((dir / "out.txt").string()).find("not a regular file"), std::string::npos);
  fs::remove_all(dir);
}

// The tool run as a modder runs it: its exit status and what it printed on each stream.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

class StageToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("stagetool-run-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

  // ARGS is given to the shell as it is, so a case may redirect standard output itself.
  ToolRun run(const std::string& args) const {
    const std::string out = path("stdout"), err = path("stderr");
    std::string command = std::string(STAGETOOL_EXE) + " " + args;
    if (args.find(" >") == std::string::npos) command += " >" + out;
    const int raw = std::system((command + " 2>" + err).c_str());
    ToolRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readAll(out);
    r.err = readAll(err);
    std::filesystem::remove(out);
    return r;
  }

  std::filesystem::path dir_;
};

// An open border and a paper walled in: check names both, one line each, in the game's words.
TEST_F(StageToolRun, CheckNamesEveryBrokenRule) {
  std::vector<std::string> rows = kGoodRows;
  rows[0] = "#######.########";
  stage::StageData s = compile(stageText(rows));
  for (auto [x, y] : {std::pair{2, 1}, {4, 1}, {3, 2}}) s.floorAt(x, y) = {0, stage::kObstacle};
  const std::vector<std::uint8_t> bytes = stage::toBytes(s);
  write("two.dat", std::string(bytes.begin(), bytes.end()));
  ToolRun r = run("check " + path("two.dat"));
  EXPECT_EQ(r.status, 1);
  const std::string at = "pimbrook-stagetool: " + path("two.dat") + ": ";
  EXPECT_EQ(r.err, at + "rule 'border-closed' broken at cell (7, 0): border cell is not an obstacle\n" + at +
                       "rule 'reachable' broken at cell (3, 1): item cannot be reached from the player's start\n");
}

TEST_F(StageToolRun, HelpVersionAndBadCommandLines) {
  struct Case {
    const char* args;
    int status;
    const char* out;  // expected in standard output ("" : nothing there)
    const char* err;  // expected in standard error ("" : nothing there)
  };
  const Case cases[] = {
      {"--help", 0, "usage: pimbrook-stagetool compile [--force] IN.txt OUT.dat", ""},
      {"-h", 0, "pimbrook-stagetool check FILE.dat", ""},
      {"--version", 0, "pimbrook-stagetool 1.0.0\n", ""},
      {"", 2, "", "pimbrook-stagetool: no command given"},
      {"frobnicate", 2, "", "pimbrook-stagetool: unknown command frobnicate"},
      {"compile only-one.txt", 2, "", "compile needs IN.txt and OUT.dat"},
      {"compile --forse a.txt b.dat", 2, "", "unknown option --forse"},
      {"dump", 2, "", "dump needs IN.dat"},
      {"check", 2, "", "check needs at least one FILE.dat"},
  };
  for (const Case& c : cases) {
    ToolRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
    if (*c.out) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << ": " << r.out;
    } else {
      EXPECT_EQ(r.out, "") << c.args;
    }
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    } else {
      EXPECT_EQ(r.err, "") << c.args;
    }
    if (c.status == 2) {
      EXPECT_NE(r.err.find("usage: pimbrook-stagetool"), std::string::npos) << c.args;
    }
  }
}

// A stage that breaks a rule is written only with --force; without it the rule is named, the
// status is 1 and the file that was there stays as it was.
TEST_F(StageToolRun, CompileRefusesABrokenStageUnlessForced) {
  std::vector<std::string> rows = kGoodRows;
  rows[1] = "#..0.1.2.3.....#";  // no player
  write("good.txt", stageText(kGoodRows));
  write("noplayer.txt", stageText(rows));
  ASSERT_EQ(run("compile " + path("good.txt") + " " + path("stage.dat")).status, 0);
  const std::string before = readAll(path("stage.dat"));

  ToolRun refused = run("compile " + path("noplayer.txt") + " " + path("stage.dat"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(std::string("rule '") + stage::rule::kOnePlayer + "' broken"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("stage.dat not written: the stage breaks 1 rule (--force writes it anyway)"), std::string::npos)
      << refused.err;
  EXPECT_EQ(readAll(path("stage.dat")), before);
  ToolRun fresh = run("compile " + path("noplayer.txt") + " " + path("new.dat"));
  EXPECT_EQ(fresh.status, 1);
  EXPECT_FALSE(std::filesystem::exists(path("new.dat")));

  for (const std::string& args : {"compile --force " + path("noplayer.txt") + " " + path("stage.dat"),
                                  "compile " + path("noplayer.txt") + " " + path("stage.dat") + " --force"}) {
    ToolRun forced = run(args);
    EXPECT_EQ(forced.status, 0) << args << ": " << forced.err;
    EXPECT_NE(forced.err.find(stage::rule::kOnePlayer), std::string::npos) << forced.err;  // still said
    std::optional<stage::StageData> written = stage::loadFile(path("stage.dat"));
    ASSERT_TRUE(written) << args;
    EXPECT_EQ(*written, compile(stageText(rows)));
    EXPECT_EQ(run("check " + path("stage.dat")).status, 1);
  }
}

// Every output goes through checked writes: a full disk is exit status 3 and one line saying
// what was not written, whether it is standard output, a named text file or a stage file.
TEST_F(StageToolRun, OutputsThatCannotBeWrittenGiveStatusThree) {
  write("good.txt", stageText(kGoodRows));
  ASSERT_EQ(run("compile " + path("good.txt") + " " + path("good.dat")).status, 0);
  struct Case {
    std::string args;
    const char* err;
  };
  const Case cases[] = {
      {"dump " + path("good.dat") + " >/dev/full", "cannot write the text of"},
      {"dump " + path("good.dat") + " /dev/full", "/dev/full: cannot write: No space left on device"},
      {"dump " + path("good.dat") + " " + path("no/such/folder.txt"), "folder.txt: cannot write"},
      {"compile " + path("good.txt") + " /dev/full", "/dev/full: cannot write: No space left on device"},
      {"--help >/dev/full", "cannot write the usage to standard output"},
      {"--version >/dev/full", "cannot write the version to standard output"},
  };
  for (const Case& c : cases) {
    ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 3) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
  }
  // The named text file is the same text as standard output, written whole.
  ToolRun printed = run("dump " + path("good.dat"));
  ASSERT_EQ(printed.status, 0);
  ASSERT_EQ(run("dump " + path("good.dat") + " " + path("good-dump.txt")).status, 0);
  EXPECT_EQ(readAll(path("good-dump.txt")), printed.out);
  EXPECT_EQ(compile(printed.out), compile(stageText(kGoodRows)));
}

// Names and text the tool repeats from a file or its command line come out printable: a
// terminal escape or a line break in them cannot garble or split the message.
TEST_F(StageToolRun, EchoedNamesAndTextsArePrintable) {
  write("escape.txt", stageText(kGoodRows, "items\n\x1b[2Jteapot 0 1 1\n"));
  write("bad\nname.dat", "short");
  struct Case {
    std::string args;
    const char* shown;
  };
  const Case cases[] = {
      {"compile " + path("escape.txt") + " " + path("out.dat"), "unknown item '\\x1B[2Jteapot'"},
      {"check '" + path("bad\nname.dat") + "'", "bad\\x0Aname.dat: rule 'file-layout' broken"},
      {"dump '" + path("missing\x01.dat") + "'", "missing\\x01.dat: cannot open"},
      {"'frob\x1bnicate'", "unknown command frob\\x1Bnicate"},
  };
  for (const Case& c : cases) {
    ToolRun r = run(c.args);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << c.args << ": " << r.err;
    const std::string firstLine = r.err.substr(0, r.err.find('\n'));
    for (char ch : firstLine) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << c.args << ": " << r.err;
  }
}

}  // namespace

// An actor record at (-1, -1) is off the grid like any other: its cell is named, as it is for
// (-56, 5); a rule the stage breaks as a whole names none.
TEST(StageCheck, AProblemAtCellMinusOneKeepsItsCell) {
  struct Case { int x, y; std::string said; };
  const Case cases[] = {
      {-1, -1, "rule 'actor-record' broken at cell (-1, -1): start cell outside the grid"},
      {-56, 5, "rule 'actor-record' broken at cell (-56, 5): start cell outside the grid"},
  };
  for (const Case& c : cases) {
    stage::StageData s = compile(stageText(kGoodRows));
    stage::ActorRecord doll = s.actors.back();  // the dummy doll, moved off the grid
    doll.x = static_cast<std::int8_t>(c.x);
    doll.y = static_cast<std::int8_t>(c.y);
    s.actors.back() = doll;
    EXPECT_NE(stage::describeAll(stage::checkStage(s)).find(c.said), std::string::npos)
        << stage::describeAll(stage::checkStage(s));
  }
  stage::StageData none = compile(stageText(kGoodRows));
  none.actors.clear();
  EXPECT_EQ(stage::describeAll(stage::checkStage(none)), "rule 'one-player' broken: no player");
}
