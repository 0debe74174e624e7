// The screens over the title and the pause, run headless through the real program: the help
// (F1), the quit question (Escape on the title). Each leaves the picture under it as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"

namespace {
struct Shown {
  RunResult run;
  std::string picture;  // the PNG's bytes
};

Shown shown(const std::string& keys, int runMs, std::vector<std::string> more = {}) {
  more.insert(more.end(), {"--run-ms", std::to_string(runMs)});
  Shown s{runGame(Scenario().withKeys(keys).withScreenshot().withArgs(more)), {}};
  s.picture = readFile(s.run.screenshot);
  return s;
}

std::string stateOf(const RunResult& r) { return r.dump["state"].asString() + "/" + r.dump["window"].asString(); }

// What the dump says of the screens around play.
std::string screenOf(const RunResult& r) {
  const Json& d = r.dump;
  return stateOf(r) + " t" + std::to_string(d["time_ms"].asInt()) + " stage " + std::to_string(d["stage"].asInt()) +
         " high " + std::to_string(d["highScore"].asInt()) + (d["timer1"].asBool() ? " timer1" : "") +
         (d["timer2"].asBool() ? " timer2" : "") + (d["backdropVisible"].asBool() ? " backdrop" : "") +
         (d["paused"].asBool() ? " paused" : "") + (d["message"].isNull() ? "" : " message");
}
}  // namespace

TEST(HelpScreen, AnyKeyBringsTheTitleBackAsItWas) {
  const Shown title = shown("", 3000);
  ASSERT_FALSE(title.picture.empty());
  const Shown help = shown("1000 F1\n1100 -\n", 1500);
  EXPECT_NE(help.picture, title.picture) << "the help is shown";
  EXPECT_EQ(stateOf(help.run), "ssTitle/open");
  // Z and Space would start a game on the title: here they only leave the help.
  for (const char* key : {"Return", "Escape", "Z", "Space", "F1", "Tab", "Shift"}) {
    SCOPED_TRACE(key);
    const Shown back = shown(std::string("1000 F1\n1100 -\n2000 ") + key + "\n2100 -\n", 3000);
    EXPECT_EQ(back.picture, title.picture);
    EXPECT_EQ(screenOf(back.run), screenOf(title.run));
  }
}

TEST(HelpScreen, PagesTurnBothWaysAndStopAtTheEnds) {
  const Shown first = shown("1000 F1\n1100 -\n", 1500);
  const Shown second = shown("1000 F1\n1100 -\n1200 Right\n1300 -\n", 1500);
  EXPECT_NE(second.picture, first.picture);
  const Shown again = shown("1000 F1\n1100 -\n1200 PageDown\n1300 -\n1400 Left\n1500 -\n", 1700);
  EXPECT_EQ(again.picture, first.picture);
  const Shown beforeFirst = shown("1000 F1\n1100 -\n1200 Up\n1300 -\n", 1500);
  EXPECT_EQ(beforeFirst.picture, first.picture) << "no page before the first";
  std::string toLast = "1000 F1\n1100 -\n";
  for (int i = 0; i < 6; ++i)
    toLast += std::to_string(1200 + 200 * i) + " Down\n" + std::to_string(1300 + 200 * i) + " -\n";
  const Shown last = shown(toLast, 2800);
  const Shown fourth = shown("1000 F1\n1100 -\n1200 Down\n1300 -\n1400 Down\n1500 -\n1600 Down\n1700 -\n", 2000);
  EXPECT_EQ(last.picture, fourth.picture) << "no page after the fourth";
  EXPECT_EQ(stateOf(last.run), "ssTitle/open");
}

// While paused, F1 shows the help; any key goes back to the paused picture, still paused (an
// Escape that leaves the help does not also leave play).
TEST(HelpScreen, FromThePauseBackToThePause) {
  const std::string pause = "5200 P\n5300 -\n";
  const Shown paused = shown(pause, 7000, {"--stage", "1"});
  EXPECT_TRUE(paused.run.dump["paused"].asBool());
  const Shown help = shown(pause + "5500 F1\n5600 -\n", 7000, {"--stage", "1"});
  EXPECT_NE(help.picture, paused.picture);
  const Shown back = shown(pause + "5500 F1\n5600 -\n6000 Escape\n6100 -\n", 7000, {"--stage", "1"});
  EXPECT_EQ(back.picture, paused.picture);
  EXPECT_TRUE(back.run.dump["paused"].asBool());
  EXPECT_EQ(back.run.dump["tickCount"].asInt(), paused.run.dump["tickCount"].asInt());
  EXPECT_EQ(back.run.dump["stage"].asInt(), 1);
}

TEST(QuitQuestion, EscapeOrReturnQuitsAnythingElseStays) {
  const Shown title = shown("", 3000);
  struct Case { const char* answer; bool quits; };
  const Case cases[] = {{"Escape", true}, {"Return", true}, {"Z", false}, {"Left", false}, {"F1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Shown s = shown(std::string("1000 Escape\n1100 -\n1500 ") + c.answer + "\n1600 -\n", 3000);
    EXPECT_EQ(s.run.exitCode, 0) << s.run.stderrText;
    if (c.quits) {
      EXPECT_EQ(stateOf(s.run), "ssTitle/closed");
      EXPECT_EQ(s.run.dump["time_ms"].asInt(), 1520) << "it ends at the title poll that sees the key";
    } else {
      EXPECT_EQ(s.picture, title.picture) << "the title as it was";
      EXPECT_EQ(screenOf(s.run), screenOf(title.run));
    }
  }
  const Shown asked = shown("1000 Escape\n1100 -\n", 1500);
  EXPECT_NE(asked.picture, title.picture) << "the question is shown in the picture";
}

// Escape that leaves play for the title, still held there, does not ask; nor does a key held
// over the question: it must be let go and pressed again.
TEST(QuitQuestion, AnEscapeHeldFromPlayDoesNotAsk) {
  const Shown held = shown("6000 Escape\n9000 -\n", 9500, {"--stage", "1"});
  EXPECT_EQ(stateOf(held.run), "ssTitle/open");
  const Shown title = shown("", 9500);
  const Shown asked = shown("6000 Escape\n9000 -\n9200 Escape\n9300 -\n", 9500, {"--stage", "1"});
  EXPECT_NE(asked.picture, held.picture);
  const Shown stillHeld = shown("1000 Escape\n3000 -\n", 3500);
  EXPECT_EQ(stateOf(stillHeld.run), "ssTitle/open") << "one long press asks once, it does not answer";
}

namespace {
// The options keep what they change in the player's files: each test has its own config home.
class OptionsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::temp_directory_path() /
           ("options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home);
  }
  std::string kept(const char* name) const { return readFile((home / "pimbrook" / name).string()); }
  void keep(const char* name, const std::string& text) const {
    std::filesystem::create_directories(home / "pimbrook");
    std::ofstream(home / "pimbrook" / name) << text;
  }
  std::filesystem::path home;
};

// Presses, 200 ms apart from 1000 ms on: each held 100 ms.
std::string presses(std::initializer_list<const char*> keys) {
  std::string text;
  int at = 1000;
  for (const char* key : keys) {
    text += std::to_string(at) + " " + key + "\n" + std::to_string(at + 100) + " -\n";
    at += 200;
  }
  return text;
}
}  // namespace

// Tab opens the options; the scale changes and is kept, and a later run starts from it.
TEST_F(OptionsScreen, TheScaleChangesAndIsKept) {
  keep("settings.conf", "scale = 3\n");
  RunResult first = runGame(Scenario().withKeys(presses({"Tab", "Left", "Escape"})).withArgs({"--run-ms", "2000"}));
  EXPECT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_EQ(kept("settings.conf"), "scale = 2\n") << "the player's own line changed, nothing added";
  RunResult again = runGame(Scenario().withKeys(presses({"Tab", "Right", "Right", "Escape"})).withArgs({"--run-ms", "2400"}));
  EXPECT_EQ(kept("settings.conf"), "scale = 4\n");
  EXPECT_EQ(stateOf(again), "ssTitle/open") << "Escape leaves the options for the title, not the game";
}

TEST_F(OptionsScreen, SwitchesAndLoudnessAreKept) {
  // Down to fullscreen and on; to the effects' loudness and down twice; to the backdrop and off.
  runGame(Scenario()
              .withKeys(presses({"Tab", "Down", "Return", "Down", "Down", "Left", "Left", "Down", "Down", "Down",
                                 "Right", "Escape"}))
              .withArgs({"--run-ms", "4000"}));
  const std::string settings = kept("settings.conf");
  EXPECT_NE(settings.find("fullscreen = on\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("sound-volume = 8\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("backdrop = off\n"), std::string::npos) << settings;
}

// A key's line takes the next key pressed; a key another action had is taken from it, and that
// action keeps its other keys, or none. A key the screens keep is refused.
TEST_F(OptionsScreen, AKeyIsChosenByPressingItAndKeptInKeysConf) {
  struct Case { std::vector<const char*> keys; std::vector<std::string> lines, absent; };
  std::vector<const char*> toDash{"Tab"};
  for (int i = 0; i < 14; ++i) toDash.push_back("Down");  // the Dash line
  auto with = [&](std::initializer_list<const char*> more) {
    std::vector<const char*> all = toDash;
    all.insert(all.end(), more);
    all.push_back("Escape");
    return all;
  };
  const Case cases[] = {
      {with({"Return", "PageDown"}), {"Z = PageDown\n", "X = X\n"}, {}},
      {with({"Return", "X"}), {"Z = X\n", "X = none\n"}, {"X = X"}},  // the second walk key has none now
      {with({"Return", "Space"}), {"Z = Space\n", "Space = none\n"}, {"Space = Space"}},
      {with({"Return", "F1"}), {}, {}},                            // the help's key: refused
      {with({"Return", "Tab"}), {}, {}},                           // the options' key: refused
      {with({"Return", "Escape"}), {}, {}},                      // Escape keeps the old key: nothing written
  };
  for (const Case& c : cases) {
    std::string keys;
    int at = 1000;
    for (const char* key : c.keys) {
      keys += std::to_string(at) + " " + key + "\n" + std::to_string(at + 100) + " -\n";
      at += 200;
    }
    std::filesystem::remove_all(home);
    RunResult r = runGame(Scenario().withKeys(keys).withArgs({"--run-ms", std::to_string(at + 200)}));
    EXPECT_EQ(stateOf(r), "ssTitle/open") << "the key that chose, and the new key, do not start a game";
    const std::string file = kept("keys.conf");
    for (const std::string& line : c.lines) EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
    for (const std::string& line : c.absent) EXPECT_EQ(file.find(line), std::string::npos) << line << " in\n" << file;
    if (c.lines.empty()) {
      EXPECT_EQ(file, "");
    }
  }
}

// The reset asks once: one Return on its line says what it would do, a second one does it;
// leaving between the two leaves everything as it was.
TEST_F(OptionsScreen, BackToTheUsualSettingsAndKeysAsksFirst) {
  const std::string settings = "scale = 3\nmusic = off\nbackdrop = off\n";
  struct Case { std::vector<const char*> keys; bool reset; };
  const Case cases[] = {
      {{"Tab", "Up", "Return", "Escape"}, false},  // Up from the first line: the last
      {{"Tab", "Up", "Return", "Down", "Up", "Return", "Escape"}, false},  // moving away forgets the question
      {{"Tab", "Up", "Return", "Return", "Escape"}, true},
  };
  for (const Case& c : cases) {
    keep("settings.conf", settings);
    keep("keys.conf", "Z = Q\n");
    std::string timeline;
    int at = 1000;
    for (const char* key : c.keys) {
      timeline += std::to_string(at) + " " + key + "\n" + std::to_string(at + 100) + " -\n";
      at += 200;
    }
    runGame(Scenario().withKeys(timeline).withArgs({"--run-ms", std::to_string(at + 200)}));
    if (c.reset) {
      EXPECT_EQ(kept("settings.conf").find("scale"), std::string::npos) << kept("settings.conf");
      EXPECT_NE(kept("settings.conf").find("music = on"), std::string::npos) << kept("settings.conf");
      EXPECT_NE(kept("keys.conf").find("Z = Z\n"), std::string::npos) << kept("keys.conf");
    } else {
      EXPECT_EQ(kept("settings.conf"), settings);
      EXPECT_EQ(kept("keys.conf"), "Z = Q\n");
    }
  }
}

// F2 opens the best runs where they are kept (beside --high-score-file here); any key brings
// the title back as it was. With nothing kept there is no list, and F2 does nothing.
TEST(BestRunsScreen, F2ShowsTheListWhereRunsAreKept) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pimbrook-best-runs-screen";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "high-score") << "23910\n";
  const std::vector<std::string> kept{"--high-score-file", (folder / "high-score").string()};
  const Shown title = shown("", 1500, kept);
  const Shown list = shown("1000 F2\n1100 -\n", 1500, kept);
  EXPECT_NE(list.picture, title.picture) << "the list is shown";
  EXPECT_EQ(stateOf(list.run), "ssTitle/open");
  const Shown back = shown("1000 F2\n1100 -\n1200 Space\n1300 -\n", 1500, kept);
  EXPECT_EQ(back.picture, title.picture) << "Space only leaves the list";
  EXPECT_EQ(stateOf(back.run), "ssTitle/open");
  EXPECT_EQ(back.run.dump["stage"].asInt(), 0);

  const Shown plain = shown("", 1500);
  const Shown noList = shown("1000 F2\n1100 -\n", 1500);
  EXPECT_EQ(noList.picture, plain.picture) << "nothing kept: no list";
  EXPECT_NE(plain.picture, title.picture) << "the title names F2 only where the runs are kept";

  // A best-runs file that cannot be read (a folder here) is said so, not taken as no run yet.
  std::filesystem::remove(folder / "high-score");
  const Shown none = shown("1000 F2\n1100 -\n", 1500, kept);
  std::filesystem::create_directories(folder / "best-runs");
  const Shown unreadable = shown("1000 F2\n1100 -\n", 1500, kept);
  EXPECT_TRUE(unreadable.picture != none.picture) << "an unreadable file is not \"no run has ended yet\"";
  std::filesystem::remove_all(folder);
}
