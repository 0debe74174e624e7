/*
 * Cuts a sheet into cells: cutCell blanks a single reused picture, copies the wanted rectangle
 * into it and lends it out, so a caller must finish with one cell before cutting the next.
 */
#include "game/graphics/KLoadBitmap.h"

#include <algorithm>
#include <cstring>

KLoadBitmap::KLoadBitmap(const std::string& gameName, int cellWidth, int cellHeight)
    : sheet_(std::make_unique<TBitmap>()),
      cell_(std::make_unique<TBitmap>(cellWidth, cellHeight)),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight) {
  sheet_->loadFromFile(gameName);
}

// A null sheet is replaced by a default-built picture, so sheet_ is never null.
KLoadBitmap::KLoadBitmap(std::unique_ptr<TBitmap> sheet, int cellWidth, int cellHeight)
    : sheet_(sheet ? std::move(sheet) : std::make_unique<TBitmap>()),
      cell_(std::make_unique<TBitmap>(cellWidth, cellHeight)),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight) {}

TBitmap* KLoadBitmap::cutCell(int column, int row) {
  // Start black, then copy whatever part of the cell lies on the sheet.
  std::fill(cell_->pixels(), cell_->pixels() + static_cast<size_t>(cell_->width()) * cell_->height(), Pixel{0});
  // With 24 x 27 cells, column 3 of row 0 spans x 72 to 96 and y 0 to 27.
  TRect source{column * cellWidth_, row * cellHeight_, column * cellWidth_ + cellWidth_,
               row * cellHeight_ + cellHeight_};
  cell_->canvas().copyRect(TRect{0, 0, cellWidth_, cellHeight_}, sheet_->canvas(), source);
  return cell_.get();
}
