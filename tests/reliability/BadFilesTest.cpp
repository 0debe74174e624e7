// Files that are not what they should be, through the real program: a folder, a named pipe
// with no writer, a link to an endless device, a file far too large, binary bytes; outputs on
// a full disk (/dev/full, a small tmpfs), in a missing folder or onto a folder; and the stop
// signals. Each must end promptly with a clear line and the documented exit status: never an
// abort, a hang, a partial file, or exit 0 after a failed write.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {
namespace fs = std::filesystem;

enum class Kind { Folder, Pipe, EndlessDevice, Oversized };
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Folder: return "folder";
    case Kind::Pipe: return "pipe";
    case Kind::EndlessDevice: return "/dev/zero";
    case Kind::Oversized: return "oversized";
  }
  return "?";
}
constexpr Kind AllKinds[] = {Kind::Folder, Kind::Pipe, Kind::EndlessDevice, Kind::Oversized};

// Puts a thing of that kind at path (replacing what is there). Oversized files are sparse:
// 2 GB that take no room.
void makeBad(const std::string& path, Kind kind) {
  fs::remove_all(path);
  switch (kind) {
    case Kind::Folder: fs::create_directories(path); break;
    case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; break;
    case Kind::EndlessDevice: fs::create_symlink("/dev/zero", path); break;
    case Kind::Oversized:
      std::ofstream(path).put('x');
      fs::resize_file(path, 2ull << 30);
      break;
  }
}

std::string what(Kind kind, const std::string& file) { return std::string(kindName(kind)) + " as " + file; }

void expectNoSanitizerReport(const ProgramRun& run, const std::string& label) {
  EXPECT_EQ(run.stderrText.find("Sanitizer"), std::string::npos) << label << "\n" << run.stderrText;
  EXPECT_EQ(run.stderrText.find("runtime error"), std::string::npos) << label << "\n" << run.stderrText;
}

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(BadInputFiles, KeyTimelineIsOneLineAndExitTwo) {
  std::string folder = freshFolder("bad-keys");
  for (Kind kind : AllKinds) {
    std::string keys = folder + "/keys.txt";
    makeBad(keys, kind);
    ProgramRun run = runProgram(folder, {"--keys", keys, "--run-ms", "1000"});
    EXPECT_EQ(run.exitCode, 2) << what(kind, "--keys") << "\n" << run.stderrText;
    EXPECT_EQ(lines(run.stderrText), 1) << what(kind, "--keys") << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find("keys.txt"), std::string::npos) << run.stderrText;
    expectNoSanitizerReport(run, what(kind, "--keys"));
  }
}

TEST(BadInputFiles, BinaryKeyTimelineIsQuotedInPrintableForm) {
  std::string folder = freshFolder("binary-keys");
  std::string keys = folder + "/keys.bin";
  writeFile(keys, {'0', ' ', 'Z', '\n', '1', '0', 0, 0x01, 0xFF, 0x1B, '[', '2', 'J', ' ', 'Z', '\n'});
  ProgramRun run = runProgram(folder, {"--keys", keys, "--run-ms", "1000"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("line 2"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("\"10\\x00\\x01\\xFF\\x1B[2J Z\""), std::string::npos) << run.stderrText;
  EXPECT_EQ(lines(run.stderrText), 1) << run.stderrText;
}

// The stage file: the game's own open error (or read error, for a file too large to be a
// stage), in its message box, and the end with status 4.
TEST(BadInputFiles, StageFileGivesTheGamesOpenOrReadError) {
  std::string folder = freshFolder("bad-stage");
  for (Kind kind : AllKinds) {
    std::string stage = folder + "/stage.dat";
    makeBad(stage, kind);
    ProgramRun run = runProgram(folder, {"--data", PIMBROOK_DATA_DIR, "--stage-file", stage, "--run-ms", "20000"});
    EXPECT_EQ(run.exitCode, 4) << what(kind, "--stage-file") << "\n" << run.stderrText;
    const char* error = kind == Kind::Oversized ? "ファイル読み込みエラー" : "ファイルオープンエラー";
    EXPECT_NE(run.dump.find(error), std::string::npos) << what(kind, "--stage-file") << "\n" << run.dump;
    expectNoSanitizerReport(run, what(kind, "--stage-file"));
  }
}

TEST(BadInputFiles, PictureIsThePlatformErrorNamingIt) {
  std::string data = copyOfData("bad-picture");
  for (Kind kind : AllKinds) {
    makeBad(data + "/bmp/spot.bmp", kind);
    ProgramRun run = runProgram(data, {"--data", data, "--run-ms", "1000"});
    EXPECT_EQ(run.exitCode, 1) << what(kind, "spot.bmp") << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find("spot.bmp"), std::string::npos) << run.stderrText;
    EXPECT_EQ(lines(run.stderrText), 1) << what(kind, "spot.bmp") << "\n" << run.stderrText;
    expectNoSanitizerReport(run, what(kind, "spot.bmp"));
  }
}

// With a window: keys.conf that cannot be read is named in one line and the usual keys
// apply; effects and the tune that cannot be read are silent, each said once.
TEST(BadInputFilesWindowed, KeysConfIsNamedOnceThenTheUsualKeys) {
  std::string folder = freshFolder("bad-keys-conf");
  for (Kind kind : AllKinds) {
    makeBad(folder + "/pimbrook/keys.conf", kind);
    RunSettings settings;
    settings.windowed = true;
    settings.env = {"XDG_CONFIG_HOME=" + folder};
    TimedRun run = runProgramWith(folder, {"--data", PIMBROOK_DATA_DIR, "--nosound", "--nomusic", "--run-ms", "1500"}, settings);
    EXPECT_EQ(run.exitCode, 0) << what(kind, "keys.conf") << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find(folder + "/pimbrook/keys.conf: cannot read it"), std::string::npos)
        << what(kind, "keys.conf") << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find("using the usual keys"), std::string::npos) << run.stderrText;
    EXPECT_EQ(lines(run.stderrText), 1) << what(kind, "keys.conf") << "\n" << run.stderrText;
  }
}

TEST(BadInputFilesWindowed, SoundsAndTuneAreSilentEachSaidOnce) {
  std::string data = copyOfData("bad-sounds");
  const Kind kinds[] = {Kind::Pipe, Kind::EndlessDevice, Kind::Folder, Kind::Oversized};
  int i = 0;
  std::vector<std::string> effects;
  for (const auto& e : fs::directory_iterator(data + "/wav")) effects.push_back(e.path().filename().string());
  for (const std::string& name : effects) makeBad(data + "/wav/" + name, kinds[i++ % 4]);
  makeBad(data + "/mid/bgm.mid", Kind::Pipe);
  // The stage start plays the tune and the intro's effects; Shift+Escape clears the stage.
  std::string keys = data + "/keys.txt";
  std::string text = "5100 Shift+Escape\n5200 -\n";
  writeFile(keys, std::vector<unsigned char>(text.begin(), text.end()));
  RunSettings settings;
  settings.windowed = true;
  TimedRun run = runProgramWith(data, {"--data", data, "--stage", "1", "--keys", keys, "--run-ms", "9000"}, settings);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string tuneLine = "cannot load the music " + data + "/mid/bgm.mid";
  const size_t first = run.stderrText.find(tuneLine);
  EXPECT_NE(first, std::string::npos) << run.stderrText;
  EXPECT_EQ(run.stderrText.find(tuneLine, first + 1), std::string::npos) << "said once\n" << run.stderrText;
  EXPECT_NE(run.stderrText.find("it stays silent"), std::string::npos) << run.stderrText;
  expectNoSanitizerReport(run, "sounds");
}

// A soundfont named by SDL_SOUNDFONTS is refused before the synthesiser opens it by name.
TEST(BadInputFilesWindowed, SoundfontIsRefusedBeforeTheSynthesiserOpensIt) {
  std::string folder = freshFolder("bad-soundfont");
  for (Kind kind : {Kind::Pipe, Kind::EndlessDevice, Kind::Folder}) {
    std::string font = folder + "/font.sf2";
    makeBad(font, kind);
    RunSettings settings;
    settings.windowed = true;
    settings.env = {"SDL_SOUNDFONTS=" + font};
    TimedRun run = runProgramWith(folder, {"--data", PIMBROOK_DATA_DIR, "--stage", "1", "--run-ms", "7000"}, settings);
    EXPECT_EQ(run.exitCode, 0) << what(kind, "soundfont") << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find("no soundfont loads: " + font + ": it is"), std::string::npos)
        << what(kind, "soundfont") << "\n" << run.stderrText;
    EXPECT_EQ(lines(run.stderrText), 1) << what(kind, "soundfont") << "\n" << run.stderrText;
  }
}

// Outputs that cannot be written: one line naming the file, exit 3, nothing left behind.
struct OutputCase {
  const char* option;
  std::vector<std::string> run;  // what the run does before it ends (the trace needs play ticks)
};
const OutputCase Outputs[] = {
    {"--dump-state", {"--run-ms", "1000"}},
    {"--screenshot", {"--run-ms", "1000"}},
    {"--trace", {"--stage", "1", "--run-ms", "8000"}},
};

std::vector<std::string> argsFor(const OutputCase& c, const std::string& target) {
  std::vector<std::string> args = {"--headless", "--data", PIMBROOK_DATA_DIR, c.option, target};
  args.insert(args.end(), c.run.begin(), c.run.end());
  return args;
}

TEST(UnwritableOutputs, FailWithOneLineAndExitThree) {
  std::string folder = freshFolder("unwritable");
  fs::create_directories(folder + "/a-folder");
  for (const OutputCase& c : Outputs)
    for (const std::string& target : {std::string("/dev/full"), folder + "/no-such-folder/out", folder + "/a-folder"}) {
      const std::string label = std::string(c.option) + " " + target;
      TimedRun run = runProgramWith(folder, argsFor(c, target), {});
      EXPECT_EQ(run.exitCode, 3) << label << "\n" << run.stderrText;
      EXPECT_NE(run.stderrText.find("cannot write " + target), std::string::npos) << label << "\n" << run.stderrText;
      EXPECT_EQ(lines(run.stderrText), 1) << label << "\n" << run.stderrText;
    }
  EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"a-folder", "run.txt", "stderr.txt"})) << "no temporary file left";
  EXPECT_TRUE(fs::is_empty(folder + "/a-folder"));
}

// A full file system: the file that was there before stays as it was, no temporary file is left.
TEST(UnwritableOutputs, FullDiskLeavesTheOldFileAndNoPartOfTheNewOne) {
  std::string folder = freshFolder("full-disk");
  std::string disk = folder + "/disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount(path.c_str()); }
  } unmount{disk};
  for (const OutputCase& c : Outputs) {
    const std::string target = disk + "/out";
    writeFile(target, {'o', 'l', 'd'});
    // Fill the disk: the write stops where it is full.
    std::string filler = disk + "/filler";
    writeFile(filler, std::vector<unsigned char>(64 * 1024, 'f'));
    TimedRun run = runProgramWith(folder, argsFor(c, target), {});
    EXPECT_EQ(run.exitCode, 3) << c.option << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find("cannot write " + target + ": No space left on device"), std::string::npos)
        << c.option << "\n" << run.stderrText;
    EXPECT_EQ(filesIn(disk), (std::vector<std::string>{"filler", "out"})) << c.option;
    std::ifstream old(target);
    std::string kept((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old") << c.option;
    fs::remove(filler);
  }
}

// With no thread to spare (the user's processes at their limit), the signal thread cannot start:
// the program says so in one line and does its work all the same, instead of aborting.
TEST(StopSignals, AProgramThatCannotWatchForThemRunsWithoutAndSaysSo) {
  std::string folder = freshFolder("no-threads");
  fs::permissions(folder, fs::perms::all);  // written by the unprivileged user below
  RunSettings settings;
  std::string data = PIMBROOK_DATA_DIR;
  settings.wrapper = "prlimit --nproc=1";
  if (::geteuid() == 0) {
    // The limit binds only a user without the right to pass it: root runs the program as
    // nobody. The build may sit in a folder only root can enter (mktemp -d), so nobody runs a
    // copy of the program and its data here, and keeps its font cache here (its own home,
    // /nonexistent, has none).
    const std::string asNobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
    fs::copy_file(PIMBROOK_EXE, folder + "/pimbrook");
    fs::copy(PIMBROOK_DATA_DIR, folder + "/data", fs::copy_options::recursive);
    fs::create_directory(folder + "/home");
    // The copies keep the build's modes, which a umask of 077 closes to others.
    ASSERT_EQ(std::system(("chmod -R a+rX " + folder + " && chmod a+w " + folder + "/home").c_str()), 0);
    if (std::system((asNobody + " test -x " + folder + "/pimbrook -a -r " + folder + "/data/dat").c_str()) != 0)
      GTEST_SKIP() << "the user nobody cannot reach " << folder << ": a folder above it is closed to other users";
    settings.program = folder + "/pimbrook";
    settings.wrapper = asNobody + " " + settings.wrapper;
    settings.env = {"HOME=" + folder + "/home", "XDG_CACHE_HOME=" + folder + "/home/.cache"};
    data = folder + "/data";
  }
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer checks at exit from a thread of its own, which the limit leaves no room for.
  settings.env.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif
  struct Case { std::vector<std::string> args; const char* out; };
  const Case cases[] = {
      {{"--version"}, nullptr},
      {{"--headless", "--data", data, "--stage", "1", "--run-ms", "6000", "--dump-state", folder + "/dump.json"}, "dump.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    TimedRun run = runProgramWith(folder, c.args, settings);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(lines(run.stderrText), 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find("pimbrook: stop signals end the game at once"), std::string::npos) << run.stderrText;
    if (c.out) {
      EXPECT_TRUE(fs::exists(folder + "/" + c.out)) << run.stderrText;
    }
  }
}

// SIGTERM, SIGINT and SIGHUP (the terminal closing) end the game promptly in play, headless and
// in a window, as closing the window does: the files asked for are written, of the moment the
// signal came, status 0, and no temporary file is left. Each signal comes once the state the
// case needs is there (the first play tick traced, the window shown), not after a fixed time.
TEST(StopSignals, EndTheGamePromptlyWritingTheFilesAskedFor) {
  std::string folder = freshFolder("signals");
  // Keys that keep the game going for hours of play: Z held and let go every second.
  std::string keys = folder + "/keys.txt", text;
  for (int ms = 0; ms < 36000000; ms += 1000) text += std::to_string(ms) + ((ms / 1000) % 2 ? " Z\n" : " -\n");
  writeFile(keys, std::vector<unsigned char>(text.begin(), text.end()));
  // The trace is written into a temporary file beside it until the end: once that holds a
  // line, play has started.
  const std::string playing = "[ -n \"$(find " + folder + " -maxdepth 1 -name '.pimbrook-*' -size +0 2>/dev/null)\" ]";
  const std::string shown = "xdotool search --onlyvisible --name 'Pimbrook!!' >/dev/null 2>&1";
  struct Case { bool windowed; int signal; std::vector<std::string> args; const char* state; std::string when; int afterMs; };
  const Case cases[] = {
      {false, SIGTERM, {"--headless", "--stage", "1", "--keys", keys, "--run-ms", "36000000"}, nullptr, playing, 0},
      {false, SIGINT, {"--headless", "--stage", "1", "--keys", keys, "--run-ms", "36000000"}, nullptr, playing, 0},
      {false, SIGHUP, {"--headless", "--stage", "1", "--keys", keys, "--run-ms", "36000000"}, nullptr, playing, 0},
      {true, SIGTERM, {}, "ssTitle", shown, 500},             // the title, waiting for a key
      {true, SIGHUP, {}, "ssTitle", shown, 500},
      {true, SIGINT, {"--stage", "1"}, "ssIntro", playing, 0},  // play (the intro's screen state)
      {true, SIGHUP, {"--stage", "1"}, "ssIntro", playing, 0},
      // Early, while the window opens and the tune is rendered: ends as promptly.
      {true, SIGTERM, {"--stage", "1"}, nullptr, shown, 0},
  };
  for (const Case& c : cases) {
    const std::string dump = folder + "/dump.json", trace = folder + "/trace.jsonl", shot = folder + "/shot.png";
    std::vector<std::string> args = {"--data", PIMBROOK_DATA_DIR, "--dump-state", dump, "--trace", trace, "--screenshot", shot};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunSettings settings;
    settings.windowed = c.windowed;
    settings.signal = c.signal;
    settings.signalWhen = c.when;
    settings.signalAfterMs = c.afterMs;
    TimedRun run = runProgramWith(folder, args, settings);
    const std::string label = std::string(c.windowed ? "window" : "headless") + " signal " + std::to_string(c.signal) +
                              (c.when == playing ? " in play" : c.state ? std::string(" in ") + c.state : std::string(" early"));
    EXPECT_EQ(run.exitCode, 0) << label << "\n" << run.stderrText;
    EXPECT_GE(run.msAfterSignal, 0) << label;
    EXPECT_LT(run.msAfterSignal, 10000) << label << ": hung";
    std::printf("%s: ended %lld ms after the signal\n", label.c_str(), run.msAfterSignal);
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"dump.json", "keys.txt", "run.txt", "shot.png", "stderr.txt", "trace.jsonl"}))
        << label << ": the files asked for, and no temporary one";
    std::ifstream in(dump);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find("{\"time_ms\""), 0u) << label << "\n" << written;
    if (c.state) {
      EXPECT_NE(written.find(std::string("\"state\": \"") + c.state + "\""), std::string::npos) << written;
    }
    if (c.when == playing) {
      EXPECT_GT(fs::file_size(trace), 0u) << label << ": play ticks were traced";
    }
    for (const std::string& f : {dump, trace, shot}) fs::remove(f);
  }
}
}  // namespace
