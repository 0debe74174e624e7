// settings.conf as the player and other games leave it: only this run's changes are written,
// a new file holds every setting, a damaged one is kept beside, and a held folder is no freeze.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "store/SettingsFile.h"
#include "StoreFiles.h"

namespace fs = std::filesystem;

namespace {
using storefiles::freshFolder, storefiles::readAll;

const std::string Header = "# Pimbrook's settings, written by the game when one changes\n";
}  // namespace

// A new file: every setting as the writer puts it, whichever the player changed.
TEST(SettingsWriter, ANewFileHoldsTheseLines) {
  struct Case { const char* name; std::function<void(KeptSettings&)> change; std::string text; };
  const Case cases[] = {
      {"scale and fullscreen", [](KeptSettings& s) { s.scale = 3; s.fullscreen = true; },
       "scale = 3\nfullscreen = on\nsound = on\nmusic = on\n"},
      {"sound and music off", [](KeptSettings& s) { s.sound = false; s.music = false; },
       "fullscreen = off\nsound = off\nmusic = off\n"},
      {"loudness", [](KeptSettings& s) { s.soundVolume = 0; s.musicVolume = 7; },
       "fullscreen = off\nsound = on\nmusic = on\nsound-volume = 0\nmusic-volume = 7\n"},
      {"no backdrop", [](KeptSettings& s) { s.backdrop = false; },
       "fullscreen = off\nsound = on\nmusic = on\nbackdrop = off\n"},
      {"pause on focus loss", [](KeptSettings& s) { s.pauseOnFocusLoss = true; },
       "fullscreen = off\nsound = on\nmusic = on\npause-on-focus-loss = on\n"},
      {"a player's name alone", [](KeptSettings& s) { s.player = "Ann"; },
       "fullscreen = off\nsound = on\nmusic = on\nplayer = Ann\n"},
  };
  const fs::path folder = freshFolder("pimbrook-settings-writer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / "settings.conf";
    fs::remove(path);
    SettingsFile file(path.string());
    KeptSettings settings = file.load();
    c.change(settings);
    file.keep(settings);
    EXPECT_EQ(readAll(path), Header + c.text);
  }
  fs::remove_all(folder);
}

// A file that is there: only the lines of what this run changed change; comments, unknown
// lines (another version's), skipped lines, blank lines and the order stay as written.
TEST(SettingsWriter, AFileThereChangesOnlyTheLinesThisRunChanged) {
  struct Case { const char* before; std::function<void(KeptSettings&)> change; const char* after; };
  const Case cases[] = {
      {"# mine\nunknown = 1\nscale = 3\n\nsound = on\n", [](KeptSettings& s) { s.sound = false; },
       "# mine\nunknown = 1\nscale = 3\n\nsound = off\n"},
      {"sound = off\nsound = on\n", [](KeptSettings& s) { s.music = false; }, "sound = off\nsound = on\nmusic = off\n"},
      {"sound = off\nsound = on\n", [](KeptSettings& s) { s.sound = false; }, "sound = off\nsound = off\n"},
      {"scale = 2\r\nGamepadA = A\nmusic = of\n", [](KeptSettings& s) { s.scale = 4; },
       "scale = 4\r\nGamepadA = A\nmusic = of\n"},
      {"scale = 3\nmusic = off", [](KeptSettings& s) { s.scale = 0; }, "music = off\n"},
      {"pause-on-focus-loss = off\n", [](KeptSettings& s) { s.pauseOnFocusLoss = true; }, "pause-on-focus-loss = on\n"},
      {"backdrop = on\n", [](KeptSettings& s) { s.backdrop = false; s.musicVolume = 3; },
       "backdrop = off\nmusic-volume = 3\n"},
      {"# mine\nplayer = Ann\nsound = on\n", [](KeptSettings& s) { s.player = "Bo"; },
       "# mine\nplayer = Bo\nsound = on\n"},
      {"sound = on\nplayer = Ann\n", [](KeptSettings& s) { s.player.clear(); }, "sound = on\n"},
      {"sound = on\n", [](KeptSettings& s) { s.player = "Ann"; }, "sound = on\nplayer = Ann\n"},
  };
  const fs::path folder = freshFolder("pimbrook-settings-merge");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const fs::path path = folder / "settings.conf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
    SettingsFile file(path.string());
    testing::internal::CaptureStderr();  // a skipped line is said; not this test's subject
    KeptSettings settings = file.load();
    testing::internal::GetCapturedStderr();
    c.change(settings);
    file.keep(settings);
    EXPECT_EQ(readAll(path), c.after);
  }
  fs::remove_all(folder);
}

// Game A turns the sound off, game B (started before) then changes the scale, then turns its
// music off and on again: each keeps its own change, and a setting turned back is written too.
TEST(SettingsWriter, TwoGamesEachKeepTheirOwnChange) {
  const fs::path folder = freshFolder("pimbrook-settings-two");
  const fs::path path = folder / "settings.conf";
  std::ofstream(path) << "scale = 2\nsound = on\nmusic = off\n";
  SettingsFile a(path.string()), b(path.string());
  KeptSettings inA = a.load(), inB = b.load();
  inA.sound = false;
  a.keep(inA);
  inB.scale = 3;
  b.keep(inB);
  EXPECT_EQ(readAll(path), "scale = 3\nsound = off\nmusic = off\n");
  inA.music = true;
  a.keep(inA);
  inA.music = false;
  a.keep(inA);
  EXPECT_EQ(readAll(path), "scale = 3\nsound = off\nmusic = off\n");
  inA.music = true;
  a.keep(inA);
  EXPECT_EQ(readAll(path), "scale = 3\nsound = off\nmusic = on\n");
  fs::remove_all(folder);
}

// What a power cut before a sync leaves: an empty or zeroed file. It is said once, kept beside
// as settings.conf.damaged, and the next change writes a whole new file.
TEST(SettingsWriter, AnEmptyOrZeroedFileIsKeptBesideAndReplaced) {
  const fs::path folder = freshFolder("pimbrook-settings-damaged");
  const fs::path path = folder / "settings.conf", damaged = folder / "settings.conf.damaged";
  for (const std::string& bytes : {std::string(), std::string(4096, '\0')}) {
    SCOPED_TRACE(bytes.size());
    fs::remove(damaged);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    SettingsFile file(path.string());
    testing::internal::CaptureStderr();
    KeptSettings settings = file.load();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(damaged.string()), std::string::npos) << said;
    EXPECT_EQ(settings.text(), KeptSettings{}.text()) << "the usual settings";
    settings.scale = 2;
    testing::internal::CaptureStderr();
    file.keep(settings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once, at start";
    EXPECT_EQ(readAll(path), Header + "scale = 2\nfullscreen = off\nsound = on\nmusic = on\n");
    EXPECT_EQ(readAll(damaged), bytes);
  }
  fs::remove_all(folder);
}

// Another program holds the folder (flock -x FOLDER sleep 8): the change waits 2 s at most, is
// said once, and is written with the next change once the folder is free.
TEST(SettingsWriter, AHeldFolderIsWaitedForTwoSecondsThenTheChangeWaitsForTheNext) {
  const fs::path folder = freshFolder("pimbrook-settings-held");
  const fs::path path = folder / "settings.conf";
  std::ofstream(path) << "scale = 2\n";
  SettingsFile file(path.string());
  KeptSettings settings = file.load();
  const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  settings.sound = false;
  testing::internal::CaptureStderr();
  file.keep(settings);
  settings.scale = 3;
  file.keep(settings);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("2 s"), std::string::npos) << said;
  EXPECT_EQ(readAll(path), "scale = 2\n");
  ::close(held);
  settings.music = false;
  file.keep(settings);
  EXPECT_EQ(readAll(path), "scale = 3\nsound = off\nmusic = off\n");
  fs::remove_all(folder);
}

// A disk that takes no more (a file size limit stands in for it): said once, however many
// changes come (a toggle pressed 17 times), and the file as it was.
TEST(SettingsWriter, AFailureToKeepIsSaidOncePerRun) {
  const fs::path folder = freshFolder("pimbrook-settings-fail");
  const fs::path path = folder / "settings.conf";
  std::ofstream(path) << "sound = on\n";
  SettingsFile file(path.string());
  KeptSettings settings = file.load();
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  tiny.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  // Standard error into a pipe: a captured file would be cut by the limit too.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::fflush(stderr);
  const int savedStderr = ::dup(2);
  ::dup2(pipeEnds[1], 2);
  for (int i = 0; i < 17; ++i) {
    settings.fullscreen = !settings.fullscreen;
    file.keep(settings);
  }
  std::fflush(stderr);
  ::dup2(savedStderr, 2);
  ::close(savedStderr);
  ::close(pipeEnds[1]);
  std::string said(8192, '\0');
  const ssize_t got = ::read(pipeEnds[0], said.data(), said.size());
  said.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  ::close(pipeEnds[0]);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("cannot keep the settings in " + path.string()), std::string::npos) << said;
  EXPECT_EQ(readAll(path), "sound = on\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << "no temporary file left";
  fs::remove_all(folder);
}
