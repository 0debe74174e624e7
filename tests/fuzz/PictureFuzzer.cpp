// Arbitrary bytes as a picture file: decoded as the game decodes a bitmap, cut into cells by
// the sheet loader, its chips added to an image list by the image manager's own cutting and
// every chip drawn masked, partly off the edges too (faults in a picture often show only at
// the blit). The cells of the status bar's digits and of the continue menu are cut as well.
//
// Filling all sixteen lists cuts some five hundred cells whatever the picture holds, so the
// whole image manager is built from one input in 256 (chosen by the input itself); the others
// cut as many chips as the picture holds, starting at a column the input chooses, and one
// in four also cuts the digit and menu cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/graphics/ImageManager.h"
#include "game/graphics/KLoadBitmap.h"
#include "platform/Error.h"
#include "platform/picture/Bitmap.h"
#include "game/world/Geometry.h"

namespace {
// The pixel count a bitmap header claims, when the decoder would take it (0 when there is
// no header to read or the size is refused at once). The decoder
// takes up to 64 M pixels; pictures beyond a million are left out here, since decoding one
// takes longer than a thousand small ones and the game's largest sheet is 512 x 768.
long long claimedPixels(const std::uint8_t* b, std::size_t size) {
  if (size < 26) return 0;
  auto le16 = [&](int i) { return static_cast<long long>(b[i] | (b[i + 1] << 8)); };
  auto le32 = [&](int i) { return static_cast<long long>(static_cast<std::int32_t>(le16(i) | (le16(i + 2) << 16))); };
  long long w, h;
  if (le32(14) == 12) {
    w = le16(18);
    h = static_cast<std::int16_t>(le16(20));
  } else {
    w = le32(18);
    h = le32(22);
  }
  w = std::llabs(w);
  h = std::llabs(h);
  // Sizes the decoder refuses at once are cheap: those stay in.
  if (w > 16384 || h > 16384 || w * h > 64LL * 1024 * 1024) return 0;
  return w * h;
}

std::unique_ptr<TBitmap> decode(const std::uint8_t* data, std::size_t size) {
  auto picture = std::make_unique<TBitmap>();
  try {
    picture->loadFromMemory(data, size, "fuzz.bmp");
  } catch (const PlatformError&) {
    return nullptr;  // a clear error is the expected outcome for most inputs
  }
  return picture;
}

std::unique_ptr<TBitmap> copyOf(const TBitmap& picture) {
  auto copy = std::make_unique<TBitmap>(picture.width(), picture.height());
  copy->canvas().draw(0, 0, picture);
  return copy;
}

constexpr int Positions[][2] = {{0, 0}, {-31, -47}, {497, 409}, {511, 431}, {-5, 200}, {240, -20}};

void drawEveryChip(const TZelkImageList& images, TBitmap& target) {
  int chips = images.count() / 2 + 1;  // one past the end draws nothing
  for (int chip = -1; chip < chips; ++chip)
    for (const auto& p : Positions) {
      drawChip(&images, &target, p[0], p[1], chip);
      drawChipUpperHalf(&images, &target, p[0] + 3, p[1] + 5, chip);
    }
}

// The status bar's digits and the continue menu's entries: cells that are not 32 x 24, cut
// as the game cuts them, and one cell beyond the sheet each way.
void cutOtherSheets(const TBitmap& picture, TBitmap& target) {
  struct Sheet { int cellWidth, cellHeight, columns, rows; };
  const Sheet sheets[] = {{24, 27, 11, 1}, {200, 24, 3, 4}};
  for (const Sheet& s : sheets) {
    KLoadBitmap sheet(copyOf(picture), s.cellWidth, s.cellHeight);
    for (int row = 0; row < s.rows; ++row)
      for (int column = 0; column < s.columns; ++column) {
        TBitmap* cell = sheet.cutCell(column, row);
        target.canvas().draw(column * 47 - 20, row * 150 - 10, *cell);
      }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TBitmap target(512, 432);
  if (claimedPixels(data, size) > 1024 * 1024) return 0;
  std::unique_ptr<TBitmap> picture = decode(data, size);
  if (!picture) return 0;
  const std::uint8_t choice = static_cast<std::uint8_t>(data[size - 1] ^ size);
  if (choice % 4 == 1) cutOtherSheets(*picture, target);
  if (choice == 0) {
    KLoadBitmap first(copyOf(*picture), CellWidth, CellHeight);
    KLoadBitmap second(std::move(picture), CellWidth, CellHeight);
    TZelkImageManager manager(first, second);
    for (int list = 0; list < TZelkImageManager::ListCount; ++list) drawEveryChip(*manager.list(list), target);
    return 0;
  }
  // Every chip the picture holds, and a few past its edge.
  const int columns = (picture->width() + ChipWidth - 1) / ChipWidth;
  const int chipRows = (picture->height() + ChipHeight - 1) / ChipHeight;
  const int chips = std::min(columns * chipRows + 4, 256);
  KLoadBitmap sheet(std::move(picture), CellWidth, CellHeight);
  TZelkImageList images;
  TZelkImageManager::addChips(images, sheet, choice % 16, chips, 0);
  drawEveryChip(images, target);
  return 0;
}
