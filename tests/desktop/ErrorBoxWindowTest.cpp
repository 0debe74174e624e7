// The stage error box of a real window run, under the X server the tests run on (Xvfb, no
// window manager): drawn by the game's own text rendering, named on standard error, and closed
// by Return, Escape, a click on OK, or SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/picture/Bitmap.h"
#include "platform/text/TextCache.h"
#include "platform/window/MessageBoxPicture.h"
#include "scenarios/JsonReader.h"

namespace {
namespace fs = std::filesystem;
const char* const Caption = "Pimbrook  エラー";
const char* const OpenError = "ファイルオープンエラーが発生しました。";

std::string output(const std::string& command) {
  std::string text;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
    pclose(p);
  }
  return text;
}

// xprop writes a UTF-8 property as the locale can show it: under LC_ALL=C (a package build's)
// every byte past ASCII as an octal escape. C.UTF-8 is in every Debian system.
std::string xprop(const std::string& arguments) { return output("LC_ALL=C.UTF-8 xprop " + arguments); }

bool haveTools() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && std::system("command -v xdotool >/dev/null && command -v import >/dev/null && "
                                             "command -v xprop >/dev/null") == 0 &&
         std::system("xdpyinfo >/dev/null 2>&1") == 0;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game started on its own with standard error kept in a file.
struct GameRun {
  pid_t pid = -1;
  fs::path folder, errors, dump;

  explicit GameRun(const std::string& name) {
    folder = fs::path(::testing::TempDir()) / ("error-box-" + name);
    errors = folder / "stderr.txt";
    dump = folder / "dump.json";
  }
  void start() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    ended_ = false;
    pid = fork();
    if (pid == 0) {
      std::freopen(errors.c_str(), "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // A run started from a shell's background job would inherit an ignored SIGINT.
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      execl(PIMBROOK_EXE, PIMBROOK_EXE, "--data", PIMBROOK_DATA_DIR, "--stage-file", "/nonexistent/ZelkMap01.dat",
            "--scale", "1", "--nomusic", "--dump-state", dump.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~GameRun() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    fs::remove_all(folder);
  }
  // What the X server knows of the program's windows, for a failure's message.
  std::string windows() const {
    if (pid <= 0) return "(ended)\n";
    std::string list = "windows of the program:\n";
    std::istringstream ids(output("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null"));
    std::string id;
    while (ids >> id) list += id + " " + xprop("-id " + id + " _NET_WM_NAME WM_STATE 2>&1 | head -n 1");
    return list + "focus: " + output("xdotool getwindowfocus 2>&1");
  }
  bool ended() {
    int status = 0;
    if (!ended_ && pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return ended_;
  }
  // The exit status once it ended within `seconds`, else -1.
  int waitForExit(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (ended()) return status_;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  // Starts the game and waits for its box. A connection the X server refused (a loaded server
  // in a test run; the game then says so and ends) is tried again, twice at most.
  std::string startAndFindTheBox() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      start();
      std::string window = boxWindow();
      if (!window.empty() || !ended() || readAll(errors).find("no display server answers") == std::string::npos)
        return window;
    }
    return {};
  }
  // The X window of the box, found by the process and the caption; empty if none shows. The
  // wait is long: on a loaded machine the program may take a while to start.
  std::string boxWindow() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < until && !ended()) {
      std::istringstream ids(output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
      std::string id;
      while (ids >> id)
        if (xprop("-id " + id + " _NET_WM_NAME") == "_NET_WM_NAME(UTF8_STRING) = \"" + std::string(Caption) + "\"\n")
          return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

 private:
  bool ended_ = false;
  int status_ = -1;
};

// One connection held open for the whole test, so the X server does not reset between the
// runs (it does when its last client leaves).
struct ServerHeld {
  pid_t pid = fork();
  ServerHeld() {
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      execlp("xprop", "xprop", "-root", "-spy", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ServerHeld() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

std::unique_ptr<TBitmap> grab(const std::string& window, const fs::path& file) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // drawn after it is mapped
  EXPECT_EQ(std::system(("import -window " + window + " 'BMP3:" + file.string() + "'").c_str()), 0);
  auto picture = std::make_unique<TBitmap>();
  picture->loadFromFile(file.string());
  return picture;
}

// True when `part` appears in `whole` with its top-left corner at (x, y).
bool holdsAt(const TBitmap& whole, const TBitmap& part, int x, int y) {
  if (x + part.width() > whole.width() || y + part.height() > whole.height()) return false;
  for (int py = 0; py < part.height(); ++py)
    for (int px = 0; px < part.width(); ++px)
      if ((whole.pixelAt(x + px, y + py) & 0xFFFFFF) != (part.pixelAt(px, py) & 0xFFFFFF)) return false;
  return true;
}

std::string detailLine() { return "cannot open the stage file /nonexistent/ZelkMap01.dat: No such file or directory"; }
}  // namespace

TEST(ErrorBoxWindow, ShowsTheJapaneseTextInOurFontAndNamesTheFile) {
  if (!haveTools()) GTEST_SKIP() << "needs an X server, xdotool, xprop and ImageMagick";
  ServerHeld held;
  GameRun run("drawn");
  std::string window = run.startAndFindTheBox();
  ASSERT_FALSE(window.empty()) << run.windows() << readAll(run.errors);
  std::unique_ptr<TBitmap> shot = grab(window, run.folder / "box.bmp");

  std::unique_ptr<TBitmap> text = renderText(MessageBoxPicture::textFont(), MessageBoxPicture::Face, OpenError);
  ASSERT_GT(text->width(), 100) << "no Japanese font to draw with";
  MessageBoxPicture expected(Caption, OpenError, detailLine());
  EXPECT_TRUE(holdsAt(*shot, *text, expected.textLeft(), expected.textTop()))
      << "the box does not hold the text as our renderer draws it";
  ASSERT_EQ(shot->width(), expected.picture().width());
  ASSERT_EQ(shot->height(), expected.picture().height());
  EXPECT_TRUE(holdsAt(*shot, expected.picture(), 0, 0)) << "the box differs from its picture";
  EXPECT_EQ(output("xprop -id " + window + " WM_CLASS"), "WM_CLASS(STRING) = \"pimbrook\", \"pimbrook\"\n");

  EXPECT_EQ(system(("xdotool windowfocus --sync " + window + " key Return").c_str()), 0);
  EXPECT_EQ(run.waitForExit(20), 4) << run.windows();  // the stage was not read
  const std::string said = readAll(run.errors);
  EXPECT_NE(said.find(std::string("pimbrook: ") + OpenError), std::string::npos) << said;
  EXPECT_NE(said.find("pimbrook: " + detailLine()), std::string::npos) << said;
  Json dump = Json::parse(readAll(run.dump));
  EXPECT_EQ(dump["window"].asString(), "closed");
  EXPECT_EQ(dump["message"]["text"].asString(), OpenError);
}

// Every way out ends the game promptly, SIGTERM and SIGINT too (the box waits on its own loop).
TEST(ErrorBoxWindow, ReturnEscapeAClickOnOkAndSignalsCloseIt) {
  if (!haveTools()) GTEST_SKIP() << "needs an X server, xdotool, xprop and ImageMagick";
  MessageBoxPicture layout(Caption, OpenError, detailLine());
  const TRect ok = layout.okButton();
  const std::string click = "mousemove --window %W " + std::to_string((ok.left + ok.right) / 2) + " " +
                            std::to_string((ok.top + ok.bottom) / 2) + " click 1";
  struct Case {
    const char* name;
    std::string xdotool;
    int signal;
  };
  const Case cases[] = {{"escape", "windowfocus --sync %W key Escape", 0},
                        {"keypad-enter", "windowfocus --sync %W key KP_Enter", 0},
                        {"click", click, 0},
                        {"sigterm", "", SIGTERM},
                        {"sigint", "", SIGINT}};
  ServerHeld held;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(c.name);
    std::string window = run.startAndFindTheBox();
    ASSERT_FALSE(window.empty()) << run.windows() << readAll(run.errors);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (c.signal) {
      kill(run.pid, c.signal);
    } else {
      std::string command = c.xdotool;
      command.replace(command.find("%W"), 2, window);
      EXPECT_EQ(system(("xdotool " + command).c_str()), 0);
    }
    EXPECT_EQ(run.waitForExit(10), 4) << "still open, or ended badly; " << run.windows();
    EXPECT_EQ(Json::parse(readAll(run.dump))["window"].asString(), "closed");
  }
}
