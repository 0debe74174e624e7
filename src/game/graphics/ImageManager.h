#pragma once
#include <cstdint>
#include <memory>

#include "platform/picture/ImageList.h"

class KLoadBitmap;

// One image list of 32 x 24 masked entries; chip k is entries 2k (upper) and 2k+1 (lower).
class TZelkImageList : public TCustomImageList {
 public:
  TZelkImageList();
};

// The sixteen lists cut from the two chip sheets, one per kind of object.
class TZelkImageManager {
 public:
  TZelkImageManager(KLoadBitmap& firstSheet, KLoadBitmap& secondSheet);

  // The list for an object kind, or null for a kind without one.
  TZelkImageList* listForKind(std::uint8_t kind) const;
  TZelkImageList* list(int index) const { return lists_[index].get(); }

  static void addChips(TZelkImageList& list, KLoadBitmap& sheet, int firstColumn, int count, int firstChipRow);
  static void drawChip(const TZelkImageList* list, TBitmap* target, int x, int y, int chip);
  static void drawChipUpperHalf(const TZelkImageList* list, TBitmap* target, int x, int y, int chip);

  static constexpr int ListCount = 16;
  // List index for a kind, -1 for none.
  static int listIndexForKind(std::uint8_t kind);

 private:
  std::unique_ptr<TZelkImageList> lists_[ListCount];
};

inline void drawChip(const TZelkImageList* list, TBitmap* target, int x, int y, int chip) {
  TZelkImageManager::drawChip(list, target, x, y, chip);
}
inline void drawChipUpperHalf(const TZelkImageList* list, TBitmap* target, int x, int y, int chip) {
  TZelkImageManager::drawChipUpperHalf(list, target, x, y, chip);
}
