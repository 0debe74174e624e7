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

// What one finished run left behind: its exit status, or -1 when it did not exit by itself, and
// all it wrote to standard error. The cases below compare both, since the status alone does not
// tell one refusal from another.
struct ProgramRun {
  int status;
  std::string err;
};

// Runs the program with the arguments (quoted by the caller) and no display.
ProgramRun runWithoutDisplay(const std::string& args) {
  const fs::path err = fs::temp_directory_path() / "edit-stderr.txt";
  // The display variables are removed, not just emptied, so that the last case ends for want of a
  // display on a desktop machine too.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(PIMBROOK_EXE) +
                              " --data " + PIMBROOK_DATA_DIR + " " + args + " >/dev/null 2>" + err.string();
  const int raw = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  // std::system gives a wait status, from which the exit code has to be taken.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(EditorCommandLine, EditGoesWithNoOtherStartAndNeedsADisplay) {
  const std::string file = (fs::temp_directory_path() / "cli.dat").string();
  struct Case {
    std::string args;
    int status;
    const char* said;
  };
  // Status 2 marks a command line that is refused, 1 an accepted one that then finds no display.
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
    // The first line break must also be the last character, so a second line fails.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  EXPECT_FALSE(fs::exists(file));  // nothing written
}

}  // namespace
