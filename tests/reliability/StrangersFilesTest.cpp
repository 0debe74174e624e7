// Files from a stranger through the real program: a malformed zip given on the command line or
// put among the installed sets, --pack-set to a kind it does not write, and the temporary files
// a write cut short left behind.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {
namespace fs = std::filesystem;

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// "PK\3\4" and 26 bytes of 0xFF: a zip entry header cut short, for which libarchive gives no
// error text (it once went into a string as a null pointer: SIGSEGV, status 139).
std::vector<unsigned char> cutShortZip() {
  std::vector<unsigned char> bytes = {'P', 'K', 3, 4};
  bytes.resize(30, 0xFF);
  return bytes;
}

// A set folder of two of the shipped stages.
std::string goodSet(const std::string& folder) {
  const std::string set = folder + "/two-floors";
  fs::create_directories(set);
  fs::copy_file(std::string(PIMBROOK_DATA_DIR) + "/dat/ZelkMap01.dat", set + "/a.dat");
  fs::copy_file(std::string(PIMBROOK_DATA_DIR) + "/dat/ZelkMap02.dat", set + "/b.dat");
  std::ofstream(set + "/set.conf") << "title = Two floors\nstage = a.dat\nstage = b.dat\n";
  return set;
}
}  // namespace

TEST(StrangersFiles, AMalformedZipOnTheCommandLineIsStatusFourAndOneLine) {
  const std::string folder = freshFolder("stranger-zip");
  writeFile(folder + "/bad.zip", cutShortZip());
  ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-set", folder + "/bad.zip", "--run-ms", "100"});
  EXPECT_EQ(run.exitCode, 4) << run.stderrText;
  EXPECT_EQ(lines(run.stderrText), 1) << run.stderrText;
  EXPECT_EQ(run.stderrText.rfind("pimbrook: --stage-set: " + folder + "/bad.zip: ", 0), 0u) << run.stderrText;
}

// Among the installed sets, the same zip is left out with one line and the title opens with
// the sets that do read.
TEST(StrangersFiles, AnInstalledSetThatDoesNotReadIsLeftOutOnceAndTheTitleOpens) {
  const std::string folder = freshFolder("stranger-installed");
  const std::string sets = folder + "/data/pimbrook/sets";
  fs::create_directories(sets);
  writeFile(sets + "/bad.zip", cutShortZip());
  goodSet(sets);
  std::ofstream(sets + "/README") << "sets go here\n";
  RunSettings settings;
  settings.windowed = true;
  settings.env = {"XDG_DATA_HOME=" + folder + "/data", "XDG_CONFIG_HOME=" + folder + "/config"};
  TimedRun run = runProgramWith(folder, {"--data", PIMBROOK_DATA_DIR, "--nosound", "--nomusic", "--run-ms", "3000",
                                         "--dump-state", folder + "/dump.json"}, settings);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(lines(run.stderrText), 1) << run.stderrText;
  EXPECT_NE(run.stderrText.find("pimbrook: a stage set is left out of the title's list: " + sets + "/bad.zip: the archive is malformed\n"), std::string::npos) << run.stderrText;
  std::ifstream dump(folder + "/dump.json");
  const std::string json{std::istreambuf_iterator<char>(dump), {}};
  EXPECT_NE(json.find("\"ssTitle"), std::string::npos) << json.substr(0, 400);
}

TEST(StrangersFiles, PackSetWritesOnlyTarOrZip) {
  const std::string folder = freshFolder("stranger-pack");
  const std::string set = goodSet(folder);
  for (const char* name : {"out.7z", "out.rar", "out.tar.gz", "out"}) {
    SCOPED_TRACE(name);
    ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-set", set, "--pack-set", folder + "/" + name});
    EXPECT_EQ(run.exitCode, 2) << run.stderrText;
    EXPECT_EQ(lines(run.stderrText), 1) << run.stderrText;
    EXPECT_FALSE(fs::exists(folder + "/" + name));
  }
  // Onto links that go round in circles: refused, the links as they were.
  fs::create_symlink("loop-b.zip", folder + "/loop-a.zip");
  fs::create_symlink("loop-a.zip", folder + "/loop-b.zip");
  ProgramRun loop = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-set", set, "--pack-set", folder + "/loop-a.zip"});
  EXPECT_EQ(loop.exitCode, 3) << loop.stderrText;
  EXPECT_NE(loop.stderrText.find("symbolic links"), std::string::npos) << loop.stderrText;
  EXPECT_EQ(fs::read_symlink(folder + "/loop-a.zip"), "loop-b.zip");
  ProgramRun zip = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-set", set, "--pack-set", folder + "/SET.ZIP"});
  EXPECT_EQ(zip.exitCode, 0) << zip.stderrText;
}

// kill -9 during a write leaves the writer's temporary file: the next start removes it from
// the folders it writes (the kept files', the tune cache's, the pictures', the trace's), unless
// a running program still holds it open. Only the writer's own names go: a player's
// ".pimbrook-backup" stays, and so do files older versions named ".pimbrook-XXXXXX".
TEST(StrangersFiles, TemporaryFilesLeftByAWriteCutShortAreRemovedAtStart) {
  const std::string folder = freshFolder("stranger-temporaries");
  const std::string config = folder + "/config/pimbrook", data = folder + "/data/pimbrook";
  const std::string cache = folder + "/cache/pimbrook", pictures = folder + "/pictures";
  for (const std::string& made : {config, data, cache, pictures}) fs::create_directories(made);
  for (const std::string& name : {config + "/.pimbrook-tmp-a1B2c3", data + "/.pimbrook-tmp-Zz9999",
                                  folder + "/.pimbrook-tmp-trace1", cache + "/.pimbrook-tmp-Tune42",
                                  pictures + "/.pimbrook-tmp-png001"})
    std::ofstream(name) << "half a file";
  for (const std::string& name : {config + "/.pimbrook-notes", config + "/.pimbrook-backup", config + "/.pimbrook-a1B2c3"})
    std::ofstream(name) << "not one of ours";
  std::ofstream held(config + "/.pimbrook-tmp-held00");
  held << "being written" << std::flush;
  RunSettings settings;
  settings.windowed = true;
  settings.env = {"XDG_DATA_HOME=" + folder + "/data", "XDG_CONFIG_HOME=" + folder + "/config",
                  "XDG_CACHE_HOME=" + folder + "/cache", "XDG_PICTURES_DIR=" + pictures};
  // The test's own process holds .pimbrook-tmp-held00 open: a write in progress in another game.
  TimedRun run = runProgramWith(folder, {"--data", PIMBROOK_DATA_DIR, "--nosound", "--nomusic", "--run-ms", "500",
                                         "--trace", folder + "/trace.txt"}, settings);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(filesIn(config), (std::vector<std::string>{".pimbrook-a1B2c3", ".pimbrook-backup", ".pimbrook-notes",
                                                       ".pimbrook-tmp-held00"}));
  EXPECT_EQ(filesIn(data), std::vector<std::string>{});
  EXPECT_EQ(filesIn(cache), std::vector<std::string>{});
  EXPECT_EQ(filesIn(pictures), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder + "/.pimbrook-tmp-trace1")) << "the trace's folder is one the run writes";
}

// A stage file's name is quoted in the message as printable text: a terminal escape or a new
// line in a stranger's file name reaches the terminal as \xNN. A headless run says the box's
// two lines: the game's own words, then which file and why.
TEST(StrangersFiles, AStageFileNameWithControlBytesIsQuotedPrintably) {
  const std::string folder = freshFolder("stranger-name");
  struct Case {
    std::vector<unsigned char> bytes;  // the file's bytes; none: the file is missing
    const char* said;
  };
  const Case cases[] = {
      {{}, "pimbrook: cannot open the stage file "},
      {{1, 2, 3}, "pimbrook: cannot read the stage file "},
  };
  for (const Case& c : cases) {
    const std::string name = folder + "/we\x1b[31mird\nname.dat";
    fs::remove(name);
    if (!c.bytes.empty()) writeFile(name, c.bytes);
    ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-file", name, "--run-ms", "100"});
    SCOPED_TRACE(run.stderrText);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.stderrText.find('\x1b'), std::string::npos);
    EXPECT_EQ(lines(run.stderrText), 2);
    EXPECT_NE(run.stderrText.find(c.said + folder + "/we\\x1B[31mird\\x0Aname.dat"), std::string::npos);
  }
}
