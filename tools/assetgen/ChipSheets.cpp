/*
 * Draws the chips of all sixteen image lists and lays them out in two ways. buildChipLists looks
 * up the characters' keys in the cast file and fills one vector of ChipList; composeSheet and
 * contactSheet only read that vector. The first puts the lists of one sheet at their fixed rows,
 * edge to edge, while the second stacks all lists in order, enlarged, with titles and chip
 * numbers.
 */
#include "ChipSheets.h"

#include <map>
#include <stdexcept>

#include "CastChips.h"
#include "ItemArt.h"
#include "PixelFont.h"
#include "TileArt.h"

namespace art {

std::vector<ChipList> buildChipLists(const std::string& castFile) {
  // A section name that occurs twice keeps the keys of its last occurrence.
  std::map<std::string, KeyValues> cast;
  for (auto& [name, kv] : readSections(castFile)) cast[name] = kv;
  auto look = [&](const char* name) {
    auto it = cast.find(name);
    if (it == cast.end()) throw std::runtime_error(castFile + ": no [" + std::string(name) + "]");
    return Look::fromKeys(it->second);
  };
  // Entries stand in order of their list number, since stagePreview uses that number as an index.
  // firstRow must leave room for the chips above it, 16 to a row: list 7 has 40 chips and fills
  // rows 5 to 7, so list 8 starts at row 8.
  std::vector<ChipList> lists = {
      {0, "OfficeLady", 1, 0, playerChips(look("officelady"))},
      {1, "Floor", 2, 0, floorChips()},
      {2, "Obstacle", 2, 1, obstacleChips()},
      {3, "Boss", 1, 4, familyChips(look("boss"))},
      {4, "DummyDoll", 1, 13, dummyDollChips(cast["dummydoll"])},
      {5, "Paper", 2, 13, paperChips()},
      {6, "ScoreItem", 2, 6, scoreItemChips()},
      {7, "GhostMan", 1, 5, ghostManChips(look("ghostman"))},
      {8, "MachoMan", 1, 8, machoManChips(look("machoman"))},
      {9, "Otubone", 1, 10, otuboneChips(look("otubone"))},
      {10, "Shortcake", 2, 8, shortcakeChips()},
      {11, "Tyaki", 2, 4, tyakiChips()},
      {12, "Yunomi", 2, 5, yunomiChips()},
      {13, "OfficeWorker", 1, 14, familyChips(look("officeworker"))},
      {14, "FireBall", 2, 7, fireBallChips()},
      {15, "LassBoss", 1, 15, familyChips(look("lassboss"))},
  };
  return lists;
}

Image composeSheet(const std::vector<ChipList>& lists, int sheet) {
  Image img(512, sheet == 1 ? 768 : 672);
  for (const ChipList& l : lists) {
    if (l.sheet != sheet) continue;
    for (std::size_t i = 0; i < l.chips.size(); ++i) {
      // Chip 20 of a list with firstRow 5 lands in column 4, row 6, at pixel (128, 288).
      int col = static_cast<int>(i % 16), row = l.firstRow + static_cast<int>(i / 16);
      // The key 0xFFFFFFFF copies magenta pixels too, so the cell holds the chip exactly.
      img.blit(l.chips[i], col * 32, row * 48, 0xFFFFFFFF);
    }
  }
  return img;
}

Image contactSheet(const std::vector<ChipList>& lists, const PixelFont& font) {
  const int scale = 2, cellW = 32 * scale + 4, cellH = 48 * scale + 14, header = 22, margin = 8;
  int height = margin;
  // Adding 15 rounds up to whole rows: 36 chips take three.
  for (const ChipList& l : lists) height += header + static_cast<int>((l.chips.size() + 15) / 16) * cellH;
  Image img(2 * margin + 16 * cellW, height + margin, 0x202028);
  int y = margin;
  for (const ChipList& l : lists) {
    std::string title = "list " + std::to_string(l.list) + "  " + l.name + "  " + std::to_string(l.chips.size()) + " chips";
    font.draw(img, margin, y + 4, title, 2, 0xF0E8A0);
    y += header;
    for (std::size_t i = 0; i < l.chips.size(); ++i) {
      int x = margin + static_cast<int>(i % 16) * cellW, cy = y + static_cast<int>(i / 16) * cellH;
      // Transparent pixels shown as a soft checkerboard; the halves split by a faint line.
      for (int py = 0; py < 48; ++py)
        for (int px = 0; px < 32; ++px) {
          Rgb c = l.chips[i].at(px, py);
          if (c == kMagenta) c = ((px / 4 + py / 4) % 2) ? 0x5A5A66 : 0x4A4A54;
          img.rect(x + px * scale, cy + py * scale, scale, scale, c);
        }
      img.rect(x - 1, cy + 24 * scale, 2, 1, 0xF0E8A0);
      font.draw(img, x, cy + 48 * scale + 3, std::to_string(i), 1, 0xC8C8D0);
    }
    y += static_cast<int>((l.chips.size() + 15) / 16) * cellH;
  }
  return img;
}

}  // namespace art
