#pragma once
#include <memory>
#include <string>

#include "platform/picture/Bitmap.h"

// One sheet of equal cells, handed out one at a time.
class KLoadBitmap {
 public:
  // Throws PlatformError naming the file when it cannot be loaded.
  KLoadBitmap(const std::string& gameName, int cellWidth, int cellHeight);
  // From a picture already in memory (tests, fuzzing).
  KLoadBitmap(std::unique_ptr<TBitmap> sheet, int cellWidth, int cellHeight);

  // Copies cell (column, row) into the one cell picture and returns it; the next call
  // overwrites it. Pixels outside the sheet come out black.
  TBitmap* cutCell(int column, int row);

  const TBitmap& sheet() const { return *sheet_; }
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }

 private:
  std::unique_ptr<TBitmap> sheet_;
  std::unique_ptr<TBitmap> cell_;
  int cellWidth_, cellHeight_;
};
