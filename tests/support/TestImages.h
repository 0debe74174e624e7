#pragma once
#include <memory>
#include <string>

#include "game/graphics/ImageManager.h"
#include "platform/picture/Bitmap.h"

// Chip sheets made in memory: every 32 x 24 cell is filled with its own colour (never
// magenta), so a wrong column or row shows in a test.
std::unique_ptr<TBitmap> makeTestSheet(int width, int height, int sheetNumber);
Pixel testCellColor(int sheetNumber, int column, int row);
std::unique_ptr<TZelkImageManager> makeTestImageManager();
// Writes a picture as a 24-bit Windows bitmap file, for code that loads its pictures by name.
bool writeBmpFile(const std::string& path, const TBitmap& picture);
