// What the help says of the colleagues, checked against the game: the game's own eight stages
// played headless with nobody at the keys, each walk of one cell timed in the trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "ScenarioRunner.h"

namespace {
// Ticks from a colleague leaving a cell's place, walking, to standing on the next one.
std::map<std::string, std::map<int, int>> walkTicks() {
  std::map<std::string, std::map<int, int>> seen;  // kind -> ticks -> how often
  const std::string trace = (std::filesystem::temp_directory_path() / "pimbrook-help-facts.jsonl").string();
  for (int stage = 1; stage <= 8; ++stage) {
    RunResult r = runRaw({"--headless", "--data", PIMBROOK_DATA_DIR, "--stage", std::to_string(stage), "--seed", "3",
                          "--run-ms", "40000", "--trace", trace});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    struct Last { std::int64_t x, y, tick; bool aligned; };
    std::map<std::int64_t, Last> last;
    std::map<std::int64_t, Last> leftAt;
    std::istringstream lines(readFile(trace));
    for (std::string text; std::getline(lines, text);) {
      const Json line = Json::parse(text);
      const std::int64_t tick = line["tickCount"].asInt();
      for (const Json& a : line["actors"].items()) {
        const std::int64_t i = a["index"].asInt(), x = a["pixelX"].asInt(), y = a["pixelY"].asInt();
        const bool aligned = x % 32 == 0 && y % 24 == 0;
        const std::string state = a["state"].asString();
        auto before = last.find(i);
        if (before != last.end()) {
          const Last& b = before->second;
          if (b.aligned && !aligned && state == "Walking") leftAt[i] = b;
          auto from = leftAt.find(i);
          if (!b.aligned && aligned && from != leftAt.end() && (state == "Walking" || state == "Thinking")) {
            const Last f = from->second;
            if (std::abs(x - f.x) + std::abs(y - f.y) == 32 || std::abs(x - f.x) + std::abs(y - f.y) == 24)
              ++seen[a["kind"].asString()][static_cast<int>(tick - f.tick)];
            leftAt.erase(from);
          }
        }
        last[i] = {x, y, tick, aligned};
      }
    }
  }
  std::filesystem::remove(trace);
  return seen;
}
}  // namespace

// The help: "Boss ... a cell in 9 ticks (Otubone: 8)", "Lass boss: as fast as the boss",
// "Macho man: slow". Every walk of a cell timed takes the same ticks for one kind.
TEST(HelpFacts, EachColleagueWalksACellInItsOwnTicks) {
  const std::map<std::string, std::map<int, int>> seen = walkTicks();
  struct Case { const char* kind; int ticks; };
  const Case cases[] = {{"Otubone", 8},      {"Boss", 9},      {"LassBoss", 9},
                        {"OfficeWorker", 11}, {"GhostMan", 11}, {"MachoMan", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(seen.count(c.kind)) << "no walk of this kind seen";
    const std::map<int, int>& ticks = seen.at(c.kind);
    ASSERT_GE(ticks.size(), 1u);
    EXPECT_EQ(ticks.begin()->first, c.ticks) << "the quickest walk of a cell";
    EXPECT_GT(ticks.at(c.ticks), 20) << "walks seen";
  }
}
