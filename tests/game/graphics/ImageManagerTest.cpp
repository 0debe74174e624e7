/*
 * Checks that the chip lists are cut from the right places of their sheets and that drawing leaves
 * magenta pixels clear. The test sheets give a cell a colour that depends on sheet, column and
 * row, so the top-left pixel of a drawn entry tells where it was cut. A chip k is stored as two
 * entries, the upper half at 2k and the lower half at 2k + 1, and a chip row r therefore covers
 * cell rows 2r and 2r + 1. The drawing tests use a one-chip list of their own, with a differently
 * placed magenta column in each half.
 */
#include <gtest/gtest.h>

#include "game/graphics/ImageManager.h"
#include "game/graphics/KLoadBitmap.h"
#include "support/TestImages.h"
#include "game/world/RootObject.h"

namespace {
// Written into the probe before drawing, so that an entry that paints nothing can be told from one
// that paints black.
constexpr Pixel Untouched = 0x123456;

// The colour entry `index` paints at its top-left pixel; Untouched if it paints nothing.
Pixel entryColor(const TCustomImageList* list, int index) {
  // The probe has the size of one entry, half a chip.
  TBitmap probe(32, 24);
  probe.setPixel(0, 0, Untouched);
  list->draw(probe.canvas(), 0, 0, index);
  return probe.pixelAt(0, 0);
}

// One row of the chip table. Rows are counted in chips, two cell rows each, and chips counts whole
// chips, so the list holds twice as many entries.
struct ListCase {
  int list;
  std::uint8_t kind;
  int sheet;
  int firstChipRow;
  int chips;
};

// The chip table every drawing object relies on.
constexpr ListCase Lists[] = {
    {0, okPlayer, 0, 0, 64},     {1, okFloor, 1, 0, 8},           {2, okObstacle, 1, 1, 48},
    {3, okBoss, 0, 4, 16},       {4, okDummyDoll, 0, 13, 16},     {5, okPaper, 1, 13, 4},
    {6, okScoreItem, 1, 6, 16},  {7, okGhostMan, 0, 5, 40},       {8, okMachoMan, 0, 8, 29},
    {9, okOtubone, 0, 10, 36},   {10, okShortcake, 1, 8, 16},     {11, okTyaki, 1, 4, 12},
    {12, okYunomi, 1, 5, 4},     {13, okOfficeWorker, 0, 14, 16}, {14, okFireBall, 1, 7, 4},
    {15, okLassBoss, 0, 15, 16},
};

class ImageManagerTest : public ::testing::Test {
 protected:
  std::unique_ptr<TZelkImageManager> manager = makeTestImageManager();
};
}  // namespace

TEST_F(ImageManagerTest, EveryListHoldsItsChipsFromItsRowsInOrder) {
  for (const ListCase& c : Lists) {
    SCOPED_TRACE("list " + std::to_string(c.list));
    const TZelkImageList* list = manager->list(c.list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2 * c.chips);
    for (int k = 0; k < c.chips; ++k) {
      // Sixteen chips fill a row, then the next chip row follows. Chip 35 of list 9 is at column
      // 35 % 16 = 3 in chip row 10 + 35 / 16 = 12, that is in cell rows 24 and 25.
      int column = k % 16, chipRow = c.firstChipRow + k / 16;
      EXPECT_EQ(entryColor(list, 2 * k), testCellColor(c.sheet, column, 2 * chipRow)) << "upper half of chip " << k;
      EXPECT_EQ(entryColor(list, 2 * k + 1), testCellColor(c.sheet, column, 2 * chipRow + 1))
          << "lower half of chip " << k;
    }
  }
}

TEST_F(ImageManagerTest, GhostManListWrapsIntoTheFirstEightChipsOfRowSeven) {
  const TZelkImageList* list = manager->list(7);
  // 40 chips from row 5 on fill rows 5 and 6 with 32 and leave 8 for row 7.
  ASSERT_EQ(list->count(), 80);
  EXPECT_EQ(entryColor(list, 62), testCellColor(0, 15, 12));  // last chip of row 6, upper half
  EXPECT_EQ(entryColor(list, 64), testCellColor(0, 0, 14));   // chip 32: row 7, column 0
  EXPECT_EQ(entryColor(list, 79), testCellColor(0, 7, 15));   // chip 39: row 7, column 7, lower
  // Entry 79 is the last one, so 80 is the first index past the end and must paint nothing.
  EXPECT_EQ(entryColor(list, 80), Untouched);
}

TEST_F(ImageManagerTest, ListForKindFollowsTheTableAndRefusesOtherKinds) {
  for (const ListCase& c : Lists) {
    EXPECT_EQ(manager->listForKind(c.kind), manager->list(c.list)) << "kind " << int(c.kind);
    // The static lookup and the pointer lookup have to agree, including on refused kinds, where
    // one gives -1 and the other null.
    EXPECT_EQ(TZelkImageManager::listIndexForKind(c.kind), c.list);
  }
  for (std::uint8_t kind : {0x00, 0x02, 0x16, 0x81, 0xC3, 0xFF}) {
    EXPECT_EQ(manager->listForKind(kind), nullptr) << "kind " << int(kind);
    EXPECT_EQ(TZelkImageManager::listIndexForKind(kind), -1);
  }
  // The kind is given as a raw byte here. The loop above compares through the named constants and
  // would not notice if the number behind one of them changed.
  EXPECT_EQ(manager->listForKind(0x7F), manager->list(4));
}

TEST(ImageManagerAddChips, ColumnsPastTheRowEndContinueOnTheNextChipRow) {
  // 512 x 96 pixels make 16 columns and 4 cell rows, which is two chip rows.
  KLoadBitmap sheet(makeTestSheet(512, 96, 0), 32, 24);
  TZelkImageList list;
  TZelkImageManager::addChips(list, sheet, 14, 3, 0);
  ASSERT_EQ(list.count(), 6);
  EXPECT_EQ(entryColor(&list, 0), testCellColor(0, 14, 0));
  EXPECT_EQ(entryColor(&list, 2), testCellColor(0, 15, 0));
  // The third chip would be column 14 + 2 = 16, one past the row, so it comes from column 0 of
  // chip row 1: cell rows 2 and 3.
  EXPECT_EQ(entryColor(&list, 4), testCellColor(0, 0, 2));
  EXPECT_EQ(entryColor(&list, 5), testCellColor(0, 0, 3));
}

namespace {
// One chip whose upper half is red with a magenta left column and whose lower half is blue
// with a magenta right column.
std::unique_ptr<TZelkImageList> maskedChipList() {
  auto sheet = std::make_unique<TBitmap>(32, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x) {
      // The clear column is on opposite sides in the two halves, so swapped halves would show up
      // in the pixels as well as in the colours.
      bool clear = y < 24 ? x == 0 : x == 31;
      sheet->setPixel(x, y, clear ? pixelFromColor(clMagenta) : (y < 24 ? 0xFF0000u : 0x0000FFu));
    }
  KLoadBitmap loader(std::move(sheet), 32, 24);
  auto list = std::make_unique<TZelkImageList>();
  // Column 0, one chip, chip row 0: the list ends up with entries 0 and 1.
  TZelkImageManager::addChips(*list, loader, 0, 1, 0);
  return list;
}
}  // namespace

TEST(ImageManagerDrawing, DrawChipPaintsBothHalvesAndKeepsMagentaClear) {
  auto list = maskedChipList();
  TBitmap target(100, 100);
  target.canvas().brushColor = 0x00FF00;  // green in colour order and in pixel order
  target.canvas().fillRect({0, 0, 100, 100});
  drawChip(list.get(), &target, 10, 20, 0);
  EXPECT_EQ(target.pixelAt(10, 20), 0x00FF00u);  // magenta column of the upper half
  EXPECT_EQ(target.pixelAt(11, 20), 0xFF0000u);
  // The upper half covers x 10 to 10 + 31 = 41 and y 20 to 20 + 23 = 43.
  EXPECT_EQ(target.pixelAt(41, 43), 0xFF0000u);  // last row of the upper half
  EXPECT_EQ(target.pixelAt(10, 44), 0x0000FFu);  // lower half starts 24 below
  EXPECT_EQ(target.pixelAt(41, 44), 0x00FF00u);  // magenta column of the lower half
  // Column 41 is clear in the lower half, so its last painted pixel is at x 40, in row 20 + 47 =
  // 67.
  EXPECT_EQ(target.pixelAt(40, 67), 0x0000FFu);
  EXPECT_EQ(target.pixelAt(40, 68), 0x00FF00u);  // nothing below the chip
}

TEST(ImageManagerDrawing, UpperHalfDrawsOnlyTheUpperEntry) {
  auto list = maskedChipList();
  TBitmap target(100, 100);
  target.canvas().brushColor = 0x00FF00;
  target.canvas().fillRect({0, 0, 100, 100});
  drawChipUpperHalf(list.get(), &target, 10, 20, 0);
  EXPECT_EQ(target.pixelAt(10, 20), 0x00FF00u);
  EXPECT_EQ(target.pixelAt(11, 43), 0xFF0000u);
  // Tested ten columns in, where the lower half is solid blue; green proves that entry 1 was not
  // drawn.
  EXPECT_EQ(target.pixelAt(20, 44), 0x00FF00u);
}

TEST(ImageManagerDrawing, ChipsBeyondTheListAndNullListsDrawNothing) {
  auto list = maskedChipList();
  TBitmap target(64, 64);
  // Chip 1 would need entries 2 and 3, but this list ends at entry 1.
  drawChip(list.get(), &target, 0, 0, 1);
  drawChip(nullptr, &target, 0, 0, 0);
  drawChipUpperHalf(nullptr, &target, 0, 0, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(target.pixelAt(x, y), 0u);
}
