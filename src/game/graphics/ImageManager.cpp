#include "game/graphics/ImageManager.h"

#include "game/graphics/KLoadBitmap.h"
#include "game/world/Geometry.h"

TZelkImageList::TZelkImageList() : TCustomImageList(CellWidth, CellHeight) {}

namespace {
// Where each list's chips come from: sheet (0 first, 1 second), first chip row, chip count.
struct ListSource {
  std::uint8_t kind;
  int sheet;
  int firstChipRow;
  int chips;
};

constexpr ListSource Sources[TZelkImageManager::ListCount] = {
    {0x01, 0, 0, 64},   // 0 OfficeLady
    {0x80, 1, 0, 8},    // 1 Floor
    {0x90, 1, 1, 48},   // 2 Obstacle
    {0x11, 0, 4, 16},   // 3 Boss
    {0x7F, 0, 13, 16},  // 4 DummyDoll
    {0xD0, 1, 13, 4},   // 5 Paper
    {0xE0, 1, 6, 16},   // 6 ScoreItem
    {0x10, 0, 5, 40},   // 7 GhostMan
    {0x12, 0, 8, 29},   // 8 MachoMan
    {0x13, 0, 10, 36},  // 9 Otubone
    {0xC0, 1, 8, 16},   // 10 Shortcake
    {0xC1, 1, 4, 12},   // 11 Tyaki
    {0xC2, 1, 5, 4},    // 12 Yunomi
    {0x14, 0, 14, 16},  // 13 OfficeWorker
    {0xA0, 1, 7, 4},    // 14 FireBall
    {0x15, 0, 15, 16},  // 15 LassBoss
};

// The order in which the lists are filled: the first sheet's, then the second's.
constexpr int FillOrder[TZelkImageManager::ListCount] = {0, 3, 7, 8, 9, 4, 13, 15, 1, 2, 5, 6, 10, 11, 12, 14};
}  // namespace

TZelkImageManager::TZelkImageManager(KLoadBitmap& firstSheet, KLoadBitmap& secondSheet) {
  for (auto& list : lists_) list = std::make_unique<TZelkImageList>();
  for (int index : FillOrder) {
    const ListSource& source = Sources[index];
    KLoadBitmap& sheet = source.sheet == 0 ? firstSheet : secondSheet;
    addChips(*lists_[index], sheet, 0, source.chips, source.firstChipRow);
  }
}

int TZelkImageManager::listIndexForKind(std::uint8_t kind) {
  for (int i = 0; i < ListCount; ++i)
    if (Sources[i].kind == kind) return i;
  return -1;
}

TZelkImageList* TZelkImageManager::listForKind(std::uint8_t kind) const {
  int index = listIndexForKind(kind);
  return index < 0 ? nullptr : lists_[index].get();
}

// Chips stand 16 to a row; a list longer than the rest of its row goes on at the start of
// the next chip row.
void TZelkImageManager::addChips(TZelkImageList& list, KLoadBitmap& sheet, int firstColumn, int count,
                                 int firstChipRow) {
  int column = firstColumn;
  int chipRow = firstChipRow;
  for (int i = 0; i < count; ++i) {
    if (column >= 16) {
      column = 0;
      chipRow += 1;
    }
    list.addMasked(*sheet.cutCell(column, 2 * chipRow), clMagenta);
    list.addMasked(*sheet.cutCell(column, 2 * chipRow + 1), clMagenta);
    column += 1;
  }
}

void TZelkImageManager::drawChip(const TZelkImageList* list, TBitmap* target, int x, int y, int chip) {
  if (!list || !target) return;
  list->draw(target->canvas(), x, y, 2 * chip);
  list->draw(target->canvas(), x, y + CellHeight, 2 * chip + 1);
}

void TZelkImageManager::drawChipUpperHalf(const TZelkImageList* list, TBitmap* target, int x, int y, int chip) {
  if (!list || !target) return;
  list->draw(target->canvas(), x, y, 2 * chip);
}
