/*
 * Builds the bytes of a stage from a drawing of text rows, one character per cell. The output is a
 * 16 by 16 floor map, an item map of the same size, then five-byte actor records up to the end.
 * The same character is read in all three passes, while codes set for a cell by hand replace what
 * the drawing gives for that map alone.
 */
#include "StageBuilder.h"

namespace {
// Cells past the end of a row or below the last row read as wall, so a small drawing is walled in
// on the right and below.
char cellChar(const std::vector<std::string>& rows, int x, int y) {
  if (y >= static_cast<int>(rows.size())) return '#';
  const std::string& row = rows[y];
  if (x >= static_cast<int>(row.size())) return '#';
  return row[x];
}

int actorKind(char c) {
  switch (c) {
    case 'P':
      return 0x01;
    case 'W':
      return 0x14;
    case 'G':
      return 0x10;
    case 'B':
      return 0x11;
    case 'L':
      return 0x15;
    case 'M':
      return 0x12;
    case 'O':
      return 0x13;
    case 'D':
      return 0x7F;
    default:
      return -1;
  }
}

// The digits share one kind and differ in variant: '2' gives variant 2, kind 0xD0.
std::pair<int, int> itemForChar(char c) {  // variant, kind; kind -1 for none
  switch (c) {
    case '0':
    case '1':
    case '2':
    case '3':
      return {c - '0', 0xD0};
    case 'S':
      return {0, 0xC0};
    case 'a':
      return {0, 0xC1};
    case 'b':
      return {1, 0xC1};
    case 'c':
      return {2, 0xC1};
    case 'Y':
      return {0, 0xC2};
    case '$':
      return {3, 0xE0};
    default:
      return {0, -1};
  }
}
}  // namespace

StageBuilder::StageBuilder(std::vector<std::string> rows) : rows_(std::move(rows)) {}

// Takes effect only where the drawing has an actor; a second call for the same cell replaces the
// first.
StageBuilder& StageBuilder::facing(int cellX, int cellY, int f) {
  facings_[{cellX, cellY}] = f;
  return *this;
}

// Adds a record that the drawing cannot express, such as a second actor in a cell or a place off
// the grid: x = -1 is stored as 0xFF.
StageBuilder& StageBuilder::actorRecord(std::uint8_t variant, std::uint8_t kind, std::int8_t x, std::int8_t y,
                                        std::int8_t f) {
  extraActors_.insert(extraActors_.end(), {variant, kind, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                           static_cast<std::uint8_t>(f)});
  return *this;
}

StageBuilder& StageBuilder::floorCode(int cellX, int cellY, std::uint8_t variant, std::uint8_t kind) {
  floorCodes_[{cellX, cellY}] = {variant, kind};
  return *this;
}

StageBuilder& StageBuilder::itemCode(int cellX, int cellY, std::uint8_t variant, std::uint8_t kind) {
  itemCodes_[{cellX, cellY}] = {variant, kind};
  return *this;
}

std::vector<std::uint8_t> StageBuilder::bytes() const {
  std::vector<std::uint8_t> out;
  // Two maps of 256 cells at two bytes each make 1024. The room for 17 drawn actors is only a
  // reserve, not a limit.
  out.reserve(1024 + 5 * 17 + extraActors_.size());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      auto it = floorCodes_.find({x, y});
      if (it != floorCodes_.end()) {
        out.push_back(it->second.first);
        out.push_back(it->second.second);
        continue;
      }
      char c = cellChar(rows_, x, y);
      // A space is wall too; any other character, actors and items included, stands on floor 0x80.
      bool wall = (c == '#' || c == ' ');
      out.push_back(0);
      out.push_back(wall ? 0x90 : 0x80);
    }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      auto it = itemCodes_.find({x, y});
      if (it != itemCodes_.end()) {
        out.push_back(it->second.first);
        out.push_back(it->second.second);
        continue;
      }
      auto [variant, kind] = itemForChar(cellChar(rows_, x, y));
      // A cell without an item is two zero bytes, so the map keeps its fixed size.
      out.push_back(kind < 0 ? 0 : static_cast<std::uint8_t>(variant));
      out.push_back(kind < 0 ? 0 : static_cast<std::uint8_t>(kind));
    }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int kind = actorKind(cellChar(rows_, x, y));
      if (kind < 0) continue;
      auto f = facings_.find({x, y});
      // Records follow the drawing row by row, left to right. A 'G' at (3,2) with no facing set
      // gives 0, 0x10, 3, 2, 1.
      out.insert(out.end(),
                 {0, static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                  static_cast<std::uint8_t>(f == facings_.end() ? 1 : f->second)});
    }
  out.insert(out.end(), extraActors_.begin(), extraActors_.end());
  return out;
}
