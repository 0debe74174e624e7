// Each shipped stage can be cleared: a recorded key timeline, replayed with its seed, takes the
// four papers in order (or the whole tea set) and the stage ends cleared. The game is
// deterministic for a seed and a timeline, so these are regression tests of the whole game:
// a change to a stage, an enemy's decisions or the player's moves shows up here.
#include <gtest/gtest.h>

#include "StageRun.h"

using stagerun::Play;

namespace {

struct Clear {
  int stage;
  int seed;
  const char* timeline;
  const char* route;  // "papers" or "tea"
};

const Clear kClears[] = {
    {1, 1, "stage01-papers.keys", "papers"},
    {1, 1, "stage01-tea.keys", "tea"},
    {2, 1, "stage02-papers.keys", "papers"},
    {2, 1, "stage02-tea.keys", "tea"},
    {3, 1, "stage03-papers.keys", "papers"},
    {3, 2, "stage03-tea.keys", "tea"},
    {4, 1, "stage04-papers.keys", "papers"},
    {4, 1, "stage04-tea.keys", "tea"},
    {5, 1, "stage05-papers.keys", "papers"},
    {5, 1, "stage05-tea.keys", "tea"},
    {6, 1, "stage06-papers.keys", "papers"},
    {6, 1, "stage06-tea.keys", "tea"},
    {7, 1, "stage07-papers.keys", "papers"},
    {7, 1, "stage07-tea.keys", "tea"},
    {8, 1, "stage08-papers.keys", "papers"},
    {8, 1, "stage08-tea.keys", "tea"},
};

void PrintTo(const Clear& c, std::ostream* out) { *out << c.timeline << " seed " << c.seed; }

class StageClear : public ::testing::TestWithParam<Clear> {};

TEST_P(StageClear, TimelineClearsTheStage) {
  const Clear& c = GetParam();
  Play play;
  play.stage = c.stage;
  play.seed = c.seed;
  play.keysFile = stagerun::timelinePath(c.timeline);
  play.runMs = stagerun::lastKeyMs(play.keysFile) + 15000;  // room for a last long dash
  std::vector<Json> trace = playStage(play);
  ASSERT_FALSE(trace.empty()) << "the program did not run " << c.timeline;

  const Json* cleared = nullptr;
  for (const Json& line : trace) {
    ASSERT_EQ(line["stage"].asInt(), c.stage) << "the run left the stage before clearing it";
    ASSERT_NE(line["outcome"].asInt(), 2) << "the stage was lost at tick " << line["tickCount"].asInt();
    if (line["outcome"].asInt() == 1) {
      cleared = &line;
      break;
    }
  }
  ASSERT_NE(cleared, nullptr) << c.timeline << " ends without clearing stage " << c.stage;
  const Json& player = (*cleared)["player"];
  if (std::string(c.route) == "papers") {
    EXPECT_EQ(player["papers"].asInt(), 4);
  } else {
    EXPECT_LT(player["papers"].asInt(), 4) << "the tea set, not the papers, should clear it";
  }
  EXPECT_GT(player["life"].asInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageClear, ::testing::ValuesIn(kClears),
                         [](const ::testing::TestParamInfo<Clear>& p) {
                           return "Stage" + std::to_string(p.param.stage) + "_" + p.param.route;
                         });

}  // namespace
