// The --edit option of the real program: what it refuses before any window opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {
namespace fs = std::filesystem;

// Starts the built program through the shell with command lines it has to refuse, and compares its
// exit status and its one line on stderr. Each test sets up its paths under the temporary folder
// and walks a table of argument strings; runWithoutDisplay runs each string and hands back a
// ProgramRun to check. The runs share one stderr file, so they have to follow one another.
struct ProgramRun {
  int status;
  std::string err;
};

// Runs the program with the arguments (quoted by the caller) and no display.
ProgramRun runWithoutDisplay(const std::string& args) {
  const fs::path err = fs::temp_directory_path() / "edit-stderr.txt";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(PIMBROOK_EXE) +
                              " --data " + PIMBROOK_DATA_DIR + " " + args + " >/dev/null 2>" + err.string();
  const int raw = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  // std::system returns a wait status, not the exit code, so it has to be unpacked. A shell ended
  // by a signal gives -1, which matches no expected status.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(EditorCommandLine, EditGoesWithNoOtherStartAndNeedsADisplay) {
  const std::string file = (fs::temp_directory_path() / "cli.dat").string();
  struct Case {
    std::string args;
    int status;
    const char* said;
  };
  // The conflicts expect 2 although no display exists either: options are judged before a display
  // is looked for, and only the last case gets as far as status 1.
  const Case cases[] = {
      {"--edit", 2, "option --edit needs a value"},
      {"--edit " + file + " --headless", 2, "cannot go with --headless"},
      {"--edit " + file + " --stage 3", 2, "cannot go with --stage"},
      {"--stage-file " + file + " --edit " + file, 2, "cannot go with --stage-file"},
      {"--edit " + file + " --record " + file + ".keys", 2, "cannot go with --record"},
      {"--edit " + file, 1, "no display to open the stage editor on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun r = runWithoutDisplay(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // The first newline has to be the last character. Empty text would pass too, since npos equals
    // size() - 1 at size 0; the search above is what demands output.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  EXPECT_FALSE(fs::exists(file));  // nothing written
}

// --stage-set and --pack-set: what they refuse, each in one line, before any window opens.
TEST(EditorCommandLine, StageSetsAreCheckedBeforeAnythingRuns) {
  const fs::path folder = fs::temp_directory_path() / "cli-set";
  // Leftovers of an interrupted run have to go first: copy_file throws when its target already
  // exists.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(folder / "set.conf") << "title = Two\nstage = a.dat\nstage = b.dat\n";
  fs::copy_file(std::string(PIMBROOK_DATA_DIR) + "/dat/ZelkMap01.dat", folder / "a.dat");
  fs::copy_file(std::string(PIMBROOK_DATA_DIR) + "/dat/ZelkMap02.dat", folder / "b.dat");
  const fs::path bad = fs::temp_directory_path() / "cli-bad-set";
  fs::remove_all(bad);
  fs::create_directories(bad);
  std::ofstream(bad / "set.conf") << "title = Bad\nstage = ../x.dat\n";
  const std::string set = folder.string();
  struct Case {
    std::string args;
    int status;
    std::string said;
  };
  // Status 2 is for options that do not fit together or a stage past the set's two, 4 for a set
  // that cannot be used, 3 for a pack that cannot be written.
  const Case cases[] = {
      {"--pack-set x.zip", 2, "option --pack-set writes the set that --stage-set names: give both"},
      {"--stage-set " + set + " --stage-file a.dat", 2, "cannot go with --stage-file"},
      {"--stage-set " + set + " --edit " + set, 2, "option --edit cannot go with --stage-set"},
      {"--headless --stage-set " + set + " --stage 3", 2, "--stage 3: the set \"Two\" has 2 stages"},
      {"--headless --stage-set " + bad.string(), 4,
       "--stage-set: " + bad.string() + "/set.conf: line 2: stage file name \"../x.dat\" is not a plain file name"},
      {"--headless --stage-set /no/such/set.zip", 4, "--stage-set: /no/such/set.zip: "},
      {"--stage-set " + set + " --pack-set /no/such/folder/x.tar", 3, "cannot write /no/such/folder/x.tar: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun r = runWithoutDisplay(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  // A set that plays: headless, to its first stage's intro.
  EXPECT_EQ(runWithoutDisplay("--headless --stage-set " + set + " --stage 2 --run-ms 100").status, 0);
  fs::remove_all(folder);
  fs::remove_all(bad);
}

}  // namespace
