/*
 * Checks how the floor section of a stage file becomes a 16 by 16 grid of tiles, and how the map
 * answers for empty, occupied and outside cells. The helpers turn a text map into bytes, parse
 * these and hand the result to the global stage map. Within a test a second load meets the tiles
 * of the first; the fixture empties the map between tests.
 */
#include "WorldFixture.h"

namespace {
using StageMapTest = WorldTest;

// Two bytes for each of 16 * 16 cells make 512, the part in front of the items.
std::vector<std::uint8_t> floorSection(const StageBuilder& b) {
  auto bytes = b.bytes();
  bytes.resize(512);
  return bytes;
}

const StageBuilder Room({
    "################",
    "#..............#",
    "#..#...........#",
    "#..............#",
});

// A floor section (perhaps cut short) read as a stage with no items and no actors.
bool loadFloors(std::vector<std::uint8_t> bytes) {
  // The zeros stand for an empty item section. A full floor section gives 1024 bytes, while one of
  // 511 gives only 1023 and remains too short.
  bytes.resize(bytes.size() + 512, 0);
  std::optional<stage::StageData> stage = stage::fromBytes(bytes);
  // False can come from either step. If parsing gives no stage, the map is not called and keeps
  // its tiles.
  return stage && theStageMap.loadFloors(*stage, theImageManager);
}
}  // namespace

TEST_F(StageMapTest, GoodSectionBuildsOneTilePerCellInFileOrder) {
  ASSERT_TRUE(loadFloors(floorSection(Room)));
  EXPECT_EQ(theStageMap.tileAt(0, 0)->code.kind, okObstacle);
  EXPECT_EQ(theStageMap.tileAt(1, 1)->code.kind, okFloor);
  // Cell (3, 2) is a wall and (2, 3) a floor, so swapped columns and rows would show here.
  EXPECT_EQ(theStageMap.tileAt(3, 2)->code.kind, okObstacle);  // column 3, row 2
  EXPECT_EQ(theStageMap.tileAt(2, 3)->code.kind, okFloor);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      RootObject* t = theStageMap.tileAt(x, y);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->cellX, x);
      EXPECT_EQ(t->cellY, y);
      EXPECT_EQ(t->images, theImageManager->listForKind(t->code.kind));
    }
  EXPECT_TRUE(theStageMap.isPassable(1, 1));
  EXPECT_FALSE(theStageMap.isPassable(3, 2));
  EXPECT_TRUE(theStageMap.isBlocker(3, 2));
}

TEST_F(StageMapTest, LoadingAgainReplacesEveryTile) {
  ASSERT_TRUE(loadFloors(floorSection(Room)));
  ASSERT_TRUE(loadFloors(floorSection(StageBuilder({"................"}))));
  EXPECT_EQ(theStageMap.tileAt(0, 0)->code.kind, okFloor);
  EXPECT_EQ(theStageMap.tileAt(3, 2)->code.kind, okObstacle);  // missing rows are walls
}

TEST_F(StageMapTest, EmptyCellIsAcceptedAndIsNeitherPassableNorDrawn) {
  // Kind 0 means no tile, even with a variant of 9, and the load still succeeds.
  ASSERT_TRUE(loadFloors(floorSection(StageBuilder(Room).floorCode(5, 1, 9, 0x00))));
  EXPECT_EQ(theStageMap.tileAt(5, 1), nullptr);
  EXPECT_FALSE(theStageMap.isPassable(5, 1));
  EXPECT_FALSE(theStageMap.isBlocker(5, 1));
  TBitmap target(512, 432);
  theStageMap.drawUpperHalfAt(5, 1, &target);
  // The top left pixel of cell (5, 1), at 24 pixels per row, is still unpainted.
  EXPECT_EQ(target.pixelAt(5 * 32, 24), 0u);
}

TEST_F(StageMapTest, BadKindStopsTheReadAfterTheCellsBeforeIt) {
  ASSERT_TRUE(loadFloors(floorSection(StageBuilder({"................", "................"}))));
  // Row 0 of the new section is all walls; cell (4, 1) has a kind no tile has.
  auto bytes = floorSection(StageBuilder({"################", "#..............#"}).floorCode(4, 1, 0, 0x81));
  // Parsing accepts the kind and the map refuses it. Cells are read row by row, so the 1 * 16 + 4
  // = 20 cells before it are already replaced, and the failed load does not put them back.
  EXPECT_FALSE(loadFloors(bytes));
  EXPECT_EQ(theStageMap.tileAt(0, 0)->code.kind, okObstacle);  // replaced
  EXPECT_EQ(theStageMap.tileAt(3, 1)->code.kind, okFloor);     // replaced (a floor again)
  EXPECT_EQ(theStageMap.tileAt(0, 1)->code.kind, okObstacle);  // replaced
  EXPECT_EQ(theStageMap.tileAt(4, 1), nullptr);                // removed, then refused
  EXPECT_EQ(theStageMap.tileAt(5, 1)->code.kind, okFloor);     // still the old stage's
}

TEST_F(StageMapTest, ShortSectionFails) {
  // 510 bytes end on a whole record with one cell missing; 511 split the last record.
  for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{301}, size_t{510}, size_t{511}}) {
    auto bytes = floorSection(Room);
    bytes.resize(size);
    EXPECT_FALSE(loadFloors(bytes)) << size << " bytes";
  }
  EXPECT_TRUE(loadFloors(floorSection(Room)));
}

TEST_F(StageMapTest, CellsOffTheGridAreNullAndNotPassable) {
  ASSERT_TRUE(loadFloors(floorSection(StageBuilder({"................"}))));
  // Each axis needs its own check: counted row by row, column 16 of row 0 would be index 16, which
  // is the existing cell (0, 1).
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {16, 0}, {0, 16}, {-1, -1}, {100, 3}}) {
    EXPECT_EQ(theStageMap.tileAt(x, y), nullptr);
    EXPECT_FALSE(theStageMap.isPassable(x, y));
    EXPECT_FALSE(theStageMap.isBlocker(x, y));
  }
}

TEST_F(StageMapTest, CreateTileRefusesAnOccupiedCell) {
  EXPECT_TRUE(theStageMap.createTile({0, okFloor}, nullptr, 2, 2));
  RootObject* first = theStageMap.tileAt(2, 2);
  // A refused tile leaves the one in place untouched, so a caller must remove the old tile before
  // it creates another.
  EXPECT_FALSE(theStageMap.createTile({0, okObstacle}, nullptr, 2, 2));
  EXPECT_EQ(theStageMap.tileAt(2, 2), first);
  EXPECT_FALSE(theStageMap.createTile({0, okFloor}, nullptr, 16, 2));
  theStageMap.removeTile(2, 2);
  EXPECT_EQ(theStageMap.tileAt(2, 2), nullptr);
}

TEST_F(StageMapTest, DrawTilesPaintsTopRowFirst) {
  // Obstacle chip 0 in row 0; its lower half lies under the upper half of row 1's floor.
  ASSERT_TRUE(loadFloors(floorSection(StageBuilder({"#...............", "................"}))));
  TBitmap target(512, 432);
  theStageMap.drawTiles(&target);
  EXPECT_EQ(target.pixelAt(5, 5), testCellColor(1, 0, 2));             // obstacle upper half
  // Rows are 24 pixels apart but tiles are 48 high, so y = 30 belongs to both rows and the one
  // drawn later wins.
  EXPECT_EQ(target.pixelAt(5, 30), testCellColor(1, 0, 0));            // floor (row 1) over the obstacle's lower half
  // Row 15 starts at y = 360 and has no row below to cover its lower half.
  EXPECT_EQ(target.pixelAt(5, 15 * 24 + 30), testCellColor(1, 0, 3));  // the bottom row's lower half
}
