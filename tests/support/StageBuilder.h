#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Builds stage-file bytes from a small text map, so a test shows its stage as a picture.
//
//   '#' obstacle (chip 0)   '.' floor (chip 0)   ' ' or missing: obstacle
//   actors (on floor, facing down unless facing() says otherwise), recorded row by row:
//   'P' player  'W' OfficeWorker  'G' GhostMan  'B' Boss  'L' LassBoss  'M' MachoMan
//   'O' Otubone 'D' DummyDoll
//   items (on floor): '0'..'3' Paper n  'S' Shortcake  'a' 'b' 'c' Tyaki 0 1 2  'Y' Yunomi
//   '$' ScoreItem level 3
//
// Rows shorter than 16 and missing rows are filled with obstacles.
class StageBuilder {
 public:
  explicit StageBuilder(std::vector<std::string> rows);
  StageBuilder& facing(int cellX, int cellY, int facing);
  // An extra actor record after those of the map (any bytes, for malformed files too).
  StageBuilder& actorRecord(std::uint8_t variant, std::uint8_t kind, std::int8_t x, std::int8_t y, std::int8_t facing);
  StageBuilder& floorCode(int cellX, int cellY, std::uint8_t variant, std::uint8_t kind);
  StageBuilder& itemCode(int cellX, int cellY, std::uint8_t variant, std::uint8_t kind);
  std::vector<std::uint8_t> bytes() const;

 private:
  std::vector<std::string> rows_;
  std::map<std::pair<int, int>, int> facings_;
  std::map<std::pair<int, int>, std::pair<std::uint8_t, std::uint8_t>> floorCodes_, itemCodes_;
  std::vector<std::uint8_t> extraActors_;
};
