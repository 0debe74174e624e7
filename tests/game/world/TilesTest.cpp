/*
 * Checks single tiles built directly, without a stage file. A tile turns its cell into pixels at
 * 32 across and 24 down, but its picture is 48 high and so reaches into the row below. Drawing is
 * checked by reading pixels back from a bitmap, where 0 means unpainted.
 */
#include "WorldFixture.h"

namespace {
using TileTest = WorldTest;

Pixel at(const TBitmap& b, int x, int y) { return b.pixelAt(x, y); }
}  // namespace

TEST_F(TileTest, FloorAndObstacleAnswerTheirQuestions) {
  Floor floor(2, nullptr, 3, 4);
  Obstacle wall(7, nullptr, 5, 6);
  EXPECT_TRUE(floor.isPassable());
  EXPECT_FALSE(floor.isBlocker());
  EXPECT_FALSE(wall.isPassable());
  EXPECT_TRUE(wall.isBlocker());
  EXPECT_EQ(floor.code.kind, okFloor);
  EXPECT_EQ(floor.code.variant, 2);
  EXPECT_EQ(wall.code.kind, okObstacle);
  EXPECT_EQ(wall.pixelX, 5 * 32);
  EXPECT_EQ(wall.pixelY, 6 * 24);
}

TEST_F(TileTest, FloorVariantFiveDrawsChipFiveOfTheFloorList) {
  Floor floor(5, theImageManager->listForKind(okFloor), 2, 3);
  TBitmap target(512, 432);
  floor.draw(&target);
  // Cell (2, 3) starts at (64, 72), so its upper half ends at (95, 95).
  EXPECT_EQ(at(target, 64, 72), testCellColor(1, 5, 0));
  EXPECT_EQ(at(target, 95, 95), testCellColor(1, 5, 0));
  EXPECT_EQ(at(target, 64, 96), testCellColor(1, 5, 1));  // lower half, 24 below
  EXPECT_EQ(at(target, 95, 119), testCellColor(1, 5, 1));
  // The first line below the picture: 72 + 48 = 120.
  EXPECT_EQ(at(target, 64, 120), 0u);
}

TEST_F(TileTest, OnlyAnObstacleRepaintsItsUpperHalf) {
  TBitmap target(512, 432);
  Floor floor(1, theImageManager->listForKind(okFloor), 0, 0);
  floor.drawUpperHalf(&target);
  // The bitmap must still be blank here, because the wall is drawn on it next.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(at(target, x, y), 0u);
  Obstacle wall(3, theImageManager->listForKind(okObstacle), 0, 0);
  wall.drawUpperHalf(&target);
  EXPECT_EQ(at(target, 0, 0), testCellColor(1, 3, 2));  // obstacle chips start at chip row 1
  EXPECT_EQ(at(target, 0, 24), 0u);
}

TEST_F(TileTest, LoadFromTakesTheSignedCellAndRejectsCellsOffTheGrid) {
  struct Case {
    std::int8_t x8, y8;
    bool ok;
    int x, y;
  } cases[] = {
      {3, 4, true, 3, 4},     {0, 15, true, 0, 15}, {15, 0, true, 15, 0}, {-1, 2, false, 9, 9},
      {2, -1, false, 9, 9},   {16, 2, false, 9, 9}, {2, 16, false, 9, 9}, {-128, 0, false, 9, 9},
  };
  for (const Case& c : cases) {
    // Starts at (9, 9), so a rejected record must leave that cell and its pixels, (288, 216), in
    // place. One bad axis is enough: for (2, -1) the column stays 9 too.
    Floor object(0, nullptr, 9, 9);
    EXPECT_EQ(object.loadFrom(stage::ActorRecord{0, 0, c.x8, c.y8, 0}), c.ok) << int(c.x8) << ", " << int(c.y8);
    EXPECT_EQ(object.cellX, c.x);
    EXPECT_EQ(object.cellY, c.y);
    EXPECT_EQ(object.pixelX, c.x * 32);
    EXPECT_EQ(object.pixelY, c.y * 24);
  }
}

