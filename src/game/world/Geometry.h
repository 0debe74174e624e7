#pragma once
#include <cstdint>

// The grid: 16 x 16 cells of 32 x 24 pixels; every chip is 32 x 48, so an object also covers
// the cell below its own.
constexpr int GridSize = 16;
constexpr int ChipWidth = 32;
constexpr int ChipHeight = 48;
constexpr int CellWidth = ChipWidth;
constexpr int CellHeight = ChipHeight / 2;

constexpr bool insideGrid(int cellX, int cellY) {
  return cellX >= 0 && cellX < GridSize && cellY >= 0 && cellY < GridSize;
}

struct GridPoint {
  std::int32_t x = 0, y = 0;
  friend constexpr bool operator==(GridPoint, GridPoint) = default;
};

// Four (dx, dy) pairs, one per facing: 0 right, 1 down, 2 left, 3 up.
class StepTable {
 public:
  struct Step { std::int32_t dx, dy; };
  // Default-built with the scale (-1, -1): the mark of a class table not yet filled.
  constexpr StepTable() : StepTable(-1, -1) {}
  constexpr StepTable(std::int32_t sx, std::int32_t sy) : steps_{{sx, 0}, {0, sy}, {-sx, 0}, {0, -sy}} {}
  constexpr const Step& operator[](int facing) const { return steps_[facing]; }
  constexpr bool isUnset() const { return steps_[0].dx == -1; }

 private:
  Step steps_[4];
};

inline constexpr StepTable DirectionSteps{1, 1};
inline constexpr StepTable PixelSteps{4, 3};
