// What the game keeps for the player between runs: where, and how the files are read and written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "store/BestRuns.h"
#include "store/FloorsReached.h"
#include "store/HighScoreFile.h"
#include "store/SettingsFile.h"
#include "store/UserFiles.h"
#include "StoreFiles.h"

namespace fs = std::filesystem;

namespace {
// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using storefiles::freshFolder, storefiles::readAll;
}  // namespace

TEST(UserFiles, FollowTheXdgBaseDirectoriesWithHomeAsTheFallback) {
  struct Case { std::optional<std::string> xdg; std::optional<std::string> home; const char* data; const char* config; };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/pimbrook/high-score", "/x/data/pimbrook/settings.conf"},
      {std::nullopt, "/home/p", "/home/p/.local/share/pimbrook/high-score", "/home/p/.config/pimbrook/settings.conf"},
      {"", "/home/p", "/home/p/.local/share/pimbrook/high-score", "/home/p/.config/pimbrook/settings.conf"},
      {"relative/dir", "/home/p", "/home/p/.local/share/pimbrook/high-score", "/home/p/.config/pimbrook/settings.conf"},
      {std::nullopt, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    ScopedEnv data("XDG_DATA_HOME", c.xdg), config("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(userDataFile("high-score"), c.data);
    EXPECT_EQ(userConfigFile("settings.conf"), c.config);
  }
}

TEST(HighScoreFile, ReadsANumberAndNothingElse) {
  struct Case { const char* text; bool ok; std::int32_t score; };
  const Case cases[] = {
      {"12345\n", true, 12345}, {"2000", true, 2000},      {"  700 \r\n", true, 700},
      {"0", true, 0},           {"", false, 0},            {"-5", false, 0},
      {"+5", false, 0},         {"12 34", false, 0},       {"12345x", false, 0},
      {"99999999999", false, 0}, {"\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t score = -1;
    EXPECT_EQ(parseHighScore(c.text, score), c.ok);
    if (c.ok) {
      EXPECT_EQ(score, c.score);
    }
  }
}

// The best runs' lines: a line that does not read is left out alone; the rest come best first.
TEST(BestRuns, ReadTheirLinesAndLeaveOutTheBadOnes) {
  const std::string good = "23910\t2027-01-04\t3\t1\tPT\t4211\tAnn\n";
  struct Case { std::string text; std::vector<std::int32_t> scores; };
  const Case cases[] = {
      {"", {}},
      {"# header\n" + good, {23910}},
      {"500\t\t0\t1\t-\t0\t\n" + good, {23910, 500}},  // the old file's entry: no date, no floor
      {good + "12\t2027-1-4\t3\t1\tPT\t4211\tAnn\n", {23910}},    // a date not as written
      {good + "12\t2027-01-04\t3\t0\tPT\t4211\tAnn\n", {23910}},  // no floor 0 to start at
      {good + "12\t2027-01-04\t3\t1\tPX\t4211\tAnn\n", {23910}},  // clears are P or T
      {good + "-12\t2027-01-04\t3\t1\tP\t4211\tAnn\n", {23910}},
      {good + "12\t2027-01-04\t3\t1\tP\t4211\n", {23910}},         // a field short
      {"7\t\t0\t1\t-\t0\tA\n9\t\t0\t1\t-\t0\tB\n", {9, 7}},
      // Every line is read before the ten best are kept: the best may come last.
      {"1\t\t0\t1\t-\t0\tA\n""2\t\t0\t1\t-\t0\tA\n""3\t\t0\t1\t-\t0\tA\n""4\t\t0\t1\t-\t0\tA\n""5\t\t0\t1\t-\t0\tA\n""6\t\t0\t1\t-\t0\tA\n""7\t\t0\t1\t-\t0\tA\n""8\t\t0\t1\t-\t0\tA\n""9\t\t0\t1\t-\t0\tA\n""10\t\t0\t1\t-\t0\tA\n""11\t\t0\t1\t-\t0\tA\n""12\t\t0\t1\t-\t0\tA\n", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::int32_t> scores;
    for (const BestRun& r : bestruns::parse(c.text)) scores.push_back(r.score);
    EXPECT_EQ(scores, c.scores);
  }
  const BestRun r = bestruns::parse(good).at(0);
  EXPECT_EQ(r.date, "2027-01-04");
  EXPECT_EQ(r.floor, 3);
  EXPECT_EQ(r.firstFloor, 1);
  EXPECT_EQ(r.cleared, "PT");
  EXPECT_EQ(r.playTicks, 4211);
  EXPECT_EQ(r.player, "Ann");
  EXPECT_EQ(bestruns::parse(std::string("5\t\t0\t1\t-\t0\tA") + '\0' + "nn\n").at(0).player, "Ann") << "a NUL is dropped";
}

// A rewrite that would drop lines that do not read keeps the old file beside first; a file
// whose every line reads is rewritten with no copy.
TEST(BestRunsFile, LinesThatDoNotReadAreKeptBesideBeforeARewrite) {
  const std::string header = "# Pimbrook's best runs: score, date, floor, first floor, floors cleared (P papers, T tea set), "
                             "ticks of 50 ms played, player\n";
  struct Case { std::string before; bool copied; };
  const Case cases[] = {
      {header + "700\t\t0\t1\t-\t0\tA\n", false},
      {header + "700\t\t0\t1\t-\t0\tA\nnot a run\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    fs::path folder = freshFolder("pimbrook-best-runs-damaged");
    const fs::path path = folder / "best-runs", damaged = folder / "best-runs.damaged";
    std::ofstream(path, std::ios::binary) << c.before;
    BestRun run;
    run.score = 900;
    testing::internal::CaptureStderr();  // the copy is said; not this test's subject
    EXPECT_EQ(BestRunsFile(path.string(), "").enter(run), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readAll(path), header + "900\t\t0\t1\t-\t0\t\n700\t\t0\t1\t-\t0\tA\n");
    EXPECT_EQ(fs::exists(damaged), c.copied);
    if (c.copied) {
      EXPECT_EQ(readAll(damaged), c.before);
    }
    fs::remove_all(folder);
  }
}

// Ten are kept, best first; a score equal to one kept goes after it.
TEST(BestRuns, TheTenBestAreKeptBestFirst) {
  std::vector<BestRun> runs;
  for (std::int32_t score : {900, 800, 700, 600, 500, 400, 300, 200, 100}) {
    BestRun r;
    r.score = score;
    runs.push_back(r);
  }
  struct Case { std::int32_t score; int place; std::int32_t last; };
  const Case cases[] = {{50, 10, 50}, {40, 0, 50}, {950, 1, 100}, {700, 5, 200}, {100, 0, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    BestRun r;
    r.score = c.score;
    r.player = std::to_string(c.score);
    EXPECT_EQ(bestruns::enter(runs, r), c.place);
    EXPECT_LE(runs.size(), bestruns::Kept);
    EXPECT_EQ(runs.back().score, c.last);
  }
  EXPECT_EQ(runs[4].player, "700") << "after the 700 kept before";
}

// No best runs yet: the score an older game kept is the first, once; the old file is never
// written, and not read again once the best runs exist.
TEST(BestRunsFile, TheOldHighScoreBecomesTheFirstEntryOnce) {
  fs::path folder = freshFolder("pimbrook-best-runs");
  const fs::path old = folder / "high-score", kept = folder / "best-runs";
  std::ofstream(old) << "23910\n";
  BestRunsFile file(kept.string(), old.string());
  std::vector<BestRun> runs = file.load();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].score, 23910);
  EXPECT_EQ(runs[0].floor, 0) << "not known";
  EXPECT_FALSE(fs::exists(kept)) << "reading never writes";

  BestRun run;
  run.score = 2500;
  run.date = "2027-01-04";
  run.player = "Ann\tB";
  run.floor = 3;
  run.firstFloor = 3;
  run.cleared = "T";
  run.playTicks = 1234;
  EXPECT_EQ(file.enter(run), 2);
  const std::string oldDate = runs[0].date;
  EXPECT_EQ(readAll(kept), "# Pimbrook's best runs: score, date, floor, first floor, floors cleared (P papers, T tea set), "
                           "ticks of 50 ms played, player\n"
                           "23910\t" + oldDate + "\t0\t1\t-\t0\t\n"
                           "2500\t2027-01-04\t3\t3\tT\t1234\tAnn B\n");
  std::ofstream(old) << "99999\n";
  EXPECT_EQ(file.load().at(0).score, 23910) << "the old file counts once";
  EXPECT_EQ(readAll(old), "99999\n");

  fs::path none = folder / "nothing-old";
  EXPECT_TRUE(BestRunsFile((folder / "other-runs").string(), none.string()).load().empty());
  EXPECT_TRUE(BestRunsFile("", old.string()).load().empty()) << "no path: nothing kept";
  fs::remove_all(folder);
}

// Floors reached only rise; a file that holds no floor is said once and left as it is.
TEST(FloorsReachedFile, RiseAndLeaveAFileTheyCannotRead) {
  fs::path folder = freshFolder("pimbrook-floors");
  const fs::path path = folder / "deeper" / "floors-reached";
  FloorsReachedFile floors(path.string());
  EXPECT_EQ(floors.load(), 1);
  floors.reach(1);
  EXPECT_FALSE(fs::exists(path)) << "floor 1 is always open: nothing to keep";
  floors.reach(3);
  EXPECT_EQ(readAll(path), "3\n");
  floors.reach(2);
  floors.reach(9);
  EXPECT_EQ(readAll(path), "3\n");
  EXPECT_EQ(FloorsReachedFile(path.string()).load(), 3);
  for (const char* bad : {"9\n", "0\n", "three\n"}) {
    SCOPED_TRACE(bad);
    std::ofstream(path) << bad;
    FloorsReachedFile refused(path.string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(refused.load(), 1);
    refused.reach(5);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(readAll(path), bad);
  }
  fs::remove_all(folder);
}

TEST(KeptSettings, ParseTheirLinesAndSkipOnlyTheBadOnes) {
  // `bad` lists the lines skipped; every other line counts.
  struct Case { const char* text; std::vector<int> bad; int scale; bool fullscreen, sound, music; };
  const Case cases[] = {
      {"", {}, 0, false, true, true},
      {"# mine\nscale = 3\nfullscreen = on\n", {}, 3, true, true, true},
      {"sound=off\nmusic = off\r\n", {}, 0, false, false, false},
      {"scale = 0\n", {1}, 0, false, true, true},
      {"scale = 17\n", {1}, 0, false, true, true},
      {"scale = 2x\n", {1}, 0, false, true, true},
      {"fullscreen = yes\n", {1}, 0, false, true, true},
      {"volume = 3\n", {1}, 0, false, true, true},
      {"scale 3\n", {1}, 0, false, true, true},
      // One mistyped value costs its own line only.
      {"scale = 4\nmusic = of\nsound = off\n", {2}, 4, false, false, true},
      {"fullscreen = on\nscale = lots\n\nnonsense\nmusic = off\n", {2, 4}, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeptSettings s;
    std::vector<std::string> problems = s.parse(c.text);
    ASSERT_EQ(problems.size(), c.bad.size());
    for (size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].find("line " + std::to_string(c.bad[i]) + ":"), 0u) << problems[i];
      EXPECT_NE(problems[i].find("skipped"), std::string::npos) << problems[i];
    }
    EXPECT_EQ(s.scale, c.scale);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(s.music, c.music);
    KeptSettings again;
    EXPECT_TRUE(again.parse(s.text()).empty());
    EXPECT_EQ(again.text(), s.text());
  }
}

// The options' settings: loudness 0..10, the backdrop at start, pause on focus loss; a file
// written with the usual ones holds only the four lines it always did. A bad line leaves its
// setting as it was.
TEST(KeptSettings, TheOptionsSettingsReadBackAndStayOutWhenUsual) {
  struct Case { const char* text; bool ok; int soundVolume, musicVolume; bool backdrop, pause; };
  const Case cases[] = {
      {"", true, 10, 10, true, false},
      {"sound-volume = 0\nmusic-volume = 7\n", true, 0, 7, true, false},
      {"backdrop = off\npause-on-focus-loss = on\n", true, 10, 10, false, true},
      {"sound-volume = 11\n", false, 10, 10, true, false},
      {"music-volume = -1\n", false, 10, 10, true, false},
      {"backdrop = maybe\n", false, 10, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeptSettings s;
    const std::vector<std::string> problems = s.parse(c.text);
    ASSERT_EQ(problems.size(), c.ok ? 0u : 1u);
    if (!c.ok) {
      EXPECT_EQ(problems[0].rfind("line 1: ", 0), 0u) << "the file is named once, by whoever reads it: " << problems[0];
    }
    EXPECT_EQ(s.soundVolume, c.soundVolume);
    EXPECT_EQ(s.musicVolume, c.musicVolume);
    EXPECT_EQ(s.backdrop, c.backdrop);
    EXPECT_EQ(s.pauseOnFocusLoss, c.pause);
    KeptSettings again;
    EXPECT_TRUE(again.parse(s.text()).empty());
    EXPECT_EQ(again.text(), s.text());
  }
  EXPECT_EQ(KeptSettings{}.text(), "# Pimbrook's settings, written by the game when one changes\n"
                                   "fullscreen = off\nsound = on\nmusic = on\n");
}

TEST(KeptSettings, ABadLineIsNamedAndTheRestKeptAndKeepingWritesThemAll) {
  fs::path folder = freshFolder("pimbrook-settings");
  fs::path path = folder / "pimbrook" / "settings.conf";
  SettingsFile file(path.string());
  EXPECT_EQ(file.load().text(), KeptSettings{}.text());
  KeptSettings mine;
  mine.scale = 2;
  mine.music = false;
  file.keep(mine);
  EXPECT_EQ(file.load().text(), mine.text());
  std::ofstream(path) << "scale = 3\nmusic = of\nsound = off\n";
  testing::internal::CaptureStderr();
  KeptSettings read = file.load();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("line 2"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  EXPECT_EQ(read.scale, 3);
  EXPECT_FALSE(read.sound);
  EXPECT_TRUE(read.music) << "the skipped line's setting is the usual one";
  read.fullscreen = true;  // F11 next
  file.keep(read);
  EXPECT_EQ(readAll(path), "scale = 3\nmusic = of\nsound = off\nfullscreen = on\n")
      << "only the change is written; the skipped line stays for the player to mend";
  fs::remove_all(folder);
}

// A refused file is one the player may want back (a file of another program, a folder, an
// unreadable file): it is never written over, and saying so once is enough.
TEST(KeptFiles, AFileTheReaderRefusedIsNeverWrittenOver) {
  fs::path folder = freshFolder("pimbrook-refused");
  struct Case { const char* name; std::function<void(const fs::path&)> make; };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"far too large", [](const fs::path& p) { std::ofstream(p) << std::string(100 * 1024, '7'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path score = folder / "best-runs", settings = folder / "settings.conf";
    fs::remove_all(score);
    fs::remove_all(settings);
    c.make(score);
    c.make(settings);
    const auto before = fs::is_directory(score) ? std::string("dir") : readAll(score);
    BestRunsFile bestRuns(score.string(), "");
    SettingsFile settingsFile(settings.string());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bestRuns.load().empty());
    KeptSettings kept = settingsFile.load();
    std::string atStart = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(atStart.begin(), atStart.end(), '\n'), 2) << atStart;
    testing::internal::CaptureStderr();
    BestRun run;
    for (std::int32_t raised : {20000, 30000, 40000}) {
      run.score = raised;
      EXPECT_EQ(bestRuns.enter(run), 0);
    }
    kept.scale = 3;
    settingsFile.keep(kept);
    settingsFile.keep(kept);
    std::string later = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(later.begin(), later.end(), '\n'), 1) << "the settings once, the best runs said at start: " << later;
    EXPECT_EQ(fs::is_directory(score) ? std::string("dir") : readAll(score), before);
    EXPECT_EQ(fs::is_directory(settings) ? std::string("dir") : readAll(settings), before);
  }
  fs::remove_all(folder);
}

// Games on one machine ending at once: each enters its runs under the folder's lock, so the
// ten best of all of them stay, whichever writes last.
TEST(BestRunsFile, GamesEndingAtOnceKeepTheTenBestOfAll) {
  fs::path folder = freshFolder("pimbrook-two-games");
  fs::path path = folder / "best-runs";
  std::vector<std::thread> games;
  for (int g = 0; g < 8; ++g)
    games.emplace_back([&path, g] {
      BestRunsFile file(path.string(), "");
      file.load();
      BestRun run;
      for (int score = 100 + g; score < 4000; score += 97) {
        run.score = score;
        file.enter(run);
      }
    });
  for (std::thread& game : games) game.join();
  std::vector<std::int32_t> kept;
  for (const BestRun& r : BestRunsFile(path.string(), "").load()) kept.push_back(r.score);
  // The largest scores entered: each game's last (3980 + g), then game 7's and 6's before them.
  EXPECT_EQ(kept, (std::vector<std::int32_t>{3987, 3986, 3985, 3984, 3983, 3982, 3981, 3980, 3890, 3889}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << "no temporary file left";
  fs::remove_all(folder);
}

// A kept file the player linked elsewhere (dotfiles in a repository) stays a link, its target
// gets the new text, and a file's permissions stay what the player set.
TEST(KeptFiles, AreWrittenThroughALinkAndKeepTheirPermissions) {
  fs::path folder = freshFolder("pimbrook-links");
  fs::create_directories(folder / "dotfiles" / "deeper");
  struct Case { const char* link; const char* target; fs::perms mode; };
  const Case cases[] = {
      {"settings.conf", "dotfiles/settings.conf", fs::perms(0600)},
      {"settings.conf", "../links-target-elsewhere.conf", fs::perms(0644)},
      {"settings.conf", "chain", fs::perms(0444)},  // a link to a link to the file
      {"plain.conf", nullptr, fs::perms(0600)},
      {"plain.conf", nullptr, fs::perms(0444)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " -> " + (c.target ? c.target : "(none)"));
    fs::path link = folder / c.link;
    fs::remove(link);
    fs::path file = link;
    if (c.target && std::string(c.target) == "chain") {
      file = folder / "dotfiles" / "deeper" / "real.conf";
      fs::remove(folder / "dotfiles" / "hop");
      fs::create_symlink("deeper/real.conf", folder / "dotfiles" / "hop");
      fs::create_symlink("dotfiles/hop", link);
    } else if (c.target) {
      file = (folder / c.target).lexically_normal();
      fs::create_symlink(c.target, link);
    }
    std::ofstream(file, std::ios::trunc) << "scale = 2\n";
    fs::permissions(file, c.mode);
    SettingsFile settings(link.string());
    KeptSettings kept = settings.load();
    EXPECT_EQ(kept.scale, 2);
    kept.scale = 5;
    settings.keep(kept);
    EXPECT_EQ(fs::is_symlink(link), c.target != nullptr);
    EXPECT_EQ(readAll(file), "scale = 5\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, c.mode);
    fs::remove(file);
  }
  fs::remove_all(folder);
  fs::remove(fs::temp_directory_path() / "links-target-elsewhere.conf");
}

TEST(UserFiles, NothingCanBeKeptWithoutAHomeIsOneLine) {
  {
    ScopedEnv data("XDG_DATA_HOME", std::nullopt), config("XDG_CONFIG_HOME", std::nullopt), home("HOME", std::nullopt);
    const std::string line = nothingKeptLine();
    EXPECT_NE(line.find("HOME"), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  ScopedEnv data("XDG_DATA_HOME", std::nullopt), config("XDG_CONFIG_HOME", "/x/config"), home("HOME", std::nullopt);
  EXPECT_EQ(nothingKeptLine(), "") << "a settings folder is somewhere to keep things";
}

// What a power cut before a sync leaves (an empty or zeroed file) is kept beside as .damaged
// and written anew; a folder another program holds is waited for 2 s, then the run is not kept
// and that is said once.
TEST(BestRunsFile, ADamagedFileIsKeptBesideAndAHeldFolderIsWaitedForTwoSeconds) {
  BestRun run;
  run.score = 4200;
  run.date = "2027-01-04";
  run.player = "Ann";
  run.floor = 2;
  run.cleared = "P";
  const std::string header = "# Pimbrook's best runs: score, date, floor, first floor, floors cleared (P papers, T tea set), "
                             "ticks of 50 ms played, player\n";
  for (const std::string& damaged : {std::string(), std::string(512, '\0')}) {
    SCOPED_TRACE(damaged.size());
    fs::path folder = freshFolder("pimbrook-best-damaged");
    const fs::path kept = folder / "best-runs";
    std::ofstream(kept, std::ios::binary) << damaged;
    BestRunsFile file(kept.string(), "");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(file.load().empty());
    EXPECT_EQ(file.enter(run), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(readAll(kept), header + "4200\t2027-01-04\t2\t1\tP\t0\tAnn\n");
    EXPECT_EQ(readAll(folder / "best-runs.damaged"), damaged);

    FloorsReachedFile floors((folder / "floors-reached").string());
    const std::string floorsDamaged = damaged.substr(0, 2);  // "3\n" zeroed
    std::ofstream(folder / "floors-reached", std::ios::binary) << floorsDamaged;
    EXPECT_EQ(floors.load(), 1);
    floors.reach(4);
    EXPECT_EQ(readAll(folder / "floors-reached"), "4\n");
    EXPECT_EQ(readAll(folder / "floors-reached.damaged"), floorsDamaged);
    fs::remove_all(folder);
  }

  fs::path folder = freshFolder("pimbrook-best-held");
  const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  BestRunsFile file((folder / "best-runs").string(), "");
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(file.enter(run), 0);
  EXPECT_EQ(file.enter(run), 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("another program holds"), std::string::npos) << said;
  EXPECT_LT(waited, std::chrono::seconds(30)) << "bounded, not for ever";
  EXPECT_FALSE(fs::exists(folder / "best-runs"));
  ::close(held);
  fs::remove_all(folder);
}

// A change never makes a file the reader refuses: 65 530 bytes of the player's comments and a
// setting line would pass the 64 KiB cap, and the next start would then keep nothing of it.
// The file stays as it is, said once, and the change stays for the run.
TEST(KeptFiles, AChangeThatWouldPassTheReadersCapIsNotWritten) {
  fs::path folder = freshFolder("pimbrook-cap");
  const fs::path path = folder / "settings.conf";
  std::string comments;
  while (comments.size() + 10 <= 65530) comments += "# a note\n";
  comments.resize(65530, '#');
  std::ofstream(path, std::ios::binary) << comments;
  SettingsFile file(path.string());
  KeptSettings kept = file.load();
  testing::internal::CaptureStderr();
  for (int scale : {2, 3}) {
    kept.scale = scale;
    file.keep(kept);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("would grow past 65536 bytes"), std::string::npos) << said;
  EXPECT_TRUE(readAll(path) == comments) << fs::file_size(path);
  fs::remove_all(folder);
}

// With another program holding the folder (`flock -x FOLDER sleep 30`), the first change
// waits its 2 s and says so; the next ones try once and do not wait again, so a held folder
// does not freeze the window at each change. Here the holder lets go 300 ms into the second
// change: a second wait would have written the file.
TEST(KeptFiles, AfterOneWaitInVainAChangeDoesNotWaitAgain) {
  fs::path folder = freshFolder("pimbrook-held-settings");
  const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  SettingsFile file((folder / "settings.conf").string());
  KeptSettings kept = file.load();
  testing::internal::CaptureStderr();
  kept.scale = 2;
  file.keep(kept);
  std::thread letGo([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::close(held);
  });
  kept.scale = 3;
  file.keep(kept);
  letGo.join();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FALSE(fs::exists(folder / "settings.conf")) << "the second change waited: " << readAll(folder / "settings.conf");
  fs::remove_all(folder);
}
