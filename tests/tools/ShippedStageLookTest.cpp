// The eight shipped stages, as the picture shows them: nothing a player must see is placed where
// a chip in front of it hides it. A chip's upper half covers the lower half of the cell behind it
// (up the screen), where that cell's item lies and its character's body stands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "stagefile/StageText.h"

namespace {

const std::string kStages = std::string(PIMBROOK_SOURCE_DIR) + "/assets/stages/";

stage::StageData shippedStage(int n) {
  std::ifstream in(kStages + "stage0" + std::to_string(n) + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  stage::TextResult r = stage::parseText(text.str());
  EXPECT_TRUE(r.ok) << "stage " << n << ": " << r.error;
  return r.stage;
}

bool isFloor(const stage::StageData& s, int x, int y) { return s.floorAt(x, y).kind == stage::kFloor; }

// A wall (0..15) with no wall behind it rises only a rim; every other obstacle rises high.
bool hidesTheCellBehind(const stage::StageData& s, int x, int y) {
  const stage::Code& c = s.floorAt(x, y);
  return c.kind == stage::kObstacle && c.variant >= 16;
}

bool isWallPiece(const stage::Code& c) {
  return c.kind == stage::kObstacle && (c.variant == 31 || c.variant == 32 || c.variant == 46 || c.variant == 47);
}

class ShippedStage : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStage, WindowsDoorsAndClocksStandInTheTopRowInFrontOfFloor) {
  stage::StageData s = shippedStage(GetParam());
  for (int y = 0; y < stage::kGrid; ++y)
    for (int x = 0; x < stage::kGrid; ++x) {
      if (!isWallPiece(s.floorAt(x, y))) continue;
      EXPECT_EQ(y, 0) << "obstacle " << int(s.floorAt(x, y).variant) << " at (" << x << "," << y << ")";
      // The cell in front shows it: a side wall or furniture there would hide its face.
      EXPECT_TRUE(y + 1 < stage::kGrid && isFloor(s, x, y + 1))
          << "the window or door at (" << x << "," << y << ") is hidden by the cell in front of it";
    }
}

TEST_P(ShippedStage, NoItemOrPlayerStartsBehindTallFurniture) {
  stage::StageData s = shippedStage(GetParam());
  for (int y = 0; y + 1 < stage::kGrid; ++y)
    for (int x = 0; x < stage::kGrid; ++x)
      if (s.itemAt(x, y).kind != stage::kNone) {
        EXPECT_FALSE(hidesTheCellBehind(s, x, y + 1))
            << "the item at (" << x << "," << y << ") lies behind obstacle " << int(s.floorAt(x, y + 1).variant);
      }
  for (const stage::ActorRecord& a : s.actors)
    if (a.kind == stage::kPlayer) {
      EXPECT_FALSE(hidesTheCellBehind(s, a.x, a.y + 1)) << "the player starts behind furniture";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ShippedStage, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "Stage" + std::to_string(p.param); });

}  // namespace
