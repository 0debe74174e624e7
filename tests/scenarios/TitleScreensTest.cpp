// The screens over the title and the pause, run headless through the real program: the help
// (F1), the quit question (Escape on the title). Each leaves the picture under it as it was.
#include <gtest/gtest.h>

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
