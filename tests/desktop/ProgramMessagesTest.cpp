// What the real program says when something it needs is not there: one line each, naming it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Said {
  int status = -1;
  std::string errors;
};

// Runs `program` with the shell words `arguments` in `folder`, the environment changed by `env`.
Said run(const std::string& env, const std::string& program, const std::string& arguments, const fs::path& folder) {
  const fs::path errors = folder / "stderr.txt";
  const std::string command = "cd '" + folder.string() + "' && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " +
                              env + " '" + program + "' " + arguments + " >/dev/null 2>'" +
                              errors.string() + "' </dev/null";
  int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::stringstream s;
  s << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
}  // namespace

TEST(ProgramMessages, MissingThingsAreSaidInOneLineEach) {
  const fs::path folder = fs::path(::testing::TempDir()) / "program-messages";
  fs::remove_all(folder);
  fs::create_directories(folder / "dat");  // a stray dat/ in the working folder
  struct Case {
    const char* name;
    std::string env, arguments;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"a DISPLAY with no X server behind it", "DISPLAY=:4077", "--run-ms 300", 1,
       "pimbrook: cannot open a window: no display server answers at DISPLAY=:4077\n"},
      {"--data naming a missing folder", "", "--headless --data /nonexistent/pimbrook-data", 1,
       "pimbrook: --data /nonexistent/pimbrook-data: the folder is missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Said said = run(c.env, PIMBROOK_EXE, c.arguments, folder);
    EXPECT_EQ(said.status, c.status);
    EXPECT_EQ(said.errors, c.says);
  }
  // From the build tree the generated data one folder up is found, the stray dat/ passed over.
  Said found = run("", PIMBROOK_EXE, "--headless --stage 1 --run-ms 300", folder);
  EXPECT_EQ(found.status, 0) << found.errors;
  EXPECT_EQ(found.errors, "");
  fs::remove_all(folder);
}

// The help and the version on a full disk are a failure said in one line, not a success.
TEST(ProgramMessages, HelpOrVersionNotWrittenIsStatusThree) {
  const fs::path errors = fs::path(::testing::TempDir()) / "program-help-errors.txt";
  struct Case {
    const char* option;
    const char* out;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"--help", "/dev/null", 0, ""},
      {"--help", "/dev/full", 3, "pimbrook: cannot write the help: No space left on device\n"},
      {"--version", "/dev/full", 3, "pimbrook: cannot write the version: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " >" + c.out);
    const std::string command = std::string("'") + PIMBROOK_EXE + "' " + c.option + " >" + c.out + " 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status);
    EXPECT_EQ(said.str(), c.says);
  }
  fs::remove(errors);
}

// A program with no data set anywhere near it says where it looked.
TEST(ProgramMessages, NoDataFolderAnywhereSaysWhereItLooked) {
  const fs::path folder = fs::path(::testing::TempDir()) / "program-no-data";
  fs::remove_all(folder);
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "dat");
  fs::copy_file(PIMBROOK_EXE, folder / "bin" / "pimbrook");
  Said said = run("", (folder / "bin" / "pimbrook").string(), "--headless --run-ms 100", folder);
  if (said.status == 0) GTEST_SKIP() << "a game is installed on this machine";
  EXPECT_EQ(said.status, 1);
  EXPECT_EQ(lines(said.errors), 1) << said.errors;
  EXPECT_NE(said.errors.find("no data folder found: none of ., " + (folder / "bin" / "data").string()),
            std::string::npos) << said.errors;
  EXPECT_NE(said.errors.find("--data DIR"), std::string::npos) << said.errors;
  fs::remove_all(folder);
}

// Needs a display: the music is started in window runs only.
TEST(ProgramMessages, AMissingSoundfontIsNamed) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || std::system("xdpyinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs an X server";
  const fs::path folder = fs::path(::testing::TempDir()) / "program-soundfont";
  fs::remove_all(folder);
  fs::create_directories(folder);
  Said said = run("", PIMBROOK_EXE, "--data '" PIMBROOK_DATA_DIR "' --scale 1 --run-ms 600 --soundfont /no/such.sf2",
                  folder);
  EXPECT_EQ(said.status, 0);
  EXPECT_NE(said.errors.find("pimbrook: the soundfont /no/such.sf2 (--soundfont) cannot be read: No such file or "
                             "directory; music is off"),
            std::string::npos) << said.errors;
  fs::remove_all(folder);
}

// A file that is no soundfont gets the program's own line, never the synthesiser library's,
// also when there is no audio device to play on.
TEST(ProgramMessages, AFileThatIsNoSoundfontIsSaidInOurWords) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || std::system("xdpyinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs an X server";
  const fs::path folder = fs::path(::testing::TempDir()) / "program-not-soundfont";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    Said said = run(std::string("SDL_AUDIODRIVER=") + driver, PIMBROOK_EXE,
                    "--data '" PIMBROOK_DATA_DIR "' --scale 1 --run-ms 600 --soundfont /etc/passwd", folder);
    EXPECT_EQ(said.status, 0);
    EXPECT_NE(said.errors.find("pimbrook: --soundfont /etc/passwd: it is not a soundfont (a SoundFont 2 .sf2 file); "
                               "music is off\n"),
              std::string::npos) << said.errors;
    for (size_t at = 0; at < said.errors.size(); at = said.errors.find('\n', at) + 1)
      EXPECT_EQ(said.errors.compare(at, 10, "pimbrook: "), 0) << said.errors;
  }
  fs::remove_all(folder);
}
