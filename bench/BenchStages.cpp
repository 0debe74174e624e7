/*
 * Supplies the benchmark stages as 16 x 16 text maps, which bytesOf() turns into stage bytes
 * through StageBuilder. Each map function returns fresh rows, so siege() can rework its own copy
 * of the hall; all() pairs names with the functions, and a map is built only when its function is
 * called.
 */
#include "BenchStages.h"

#include "support/StageBuilder.h"

namespace benchstages {

std::vector<std::string> sixteenChasers() {
  return {"################",
          "#B....L..B....L#",
          "#..............#",
          "#..##..##..##..#",
          "#L............B#",
          "#..............#",
          "#..##......##..#",
          "#B.....P......L#",
          "#..............#",
          "#..##......##..#",
          "#L............B#",
          "#..............#",
          "#..##..##..##..#",
          "#..............#",
          "#B..L..BL..B..L#",
          "################"};
}

std::vector<std::string> siege() {
  std::vector<std::string> rows = sixteenChasers();
  // The three rows put walls on all eight cells around P at column 7, row 7, and keep the B and L
  // of row 7, so the number of chasers is unchanged.
  rows[6] = "#..##.###..##..#";
  rows[7] = "#B....#P#.....L#";
  rows[8] = "#.....###......#";
  return rows;
}

std::vector<std::string> openRoom() {
  std::vector<std::string> rows(16, "#..............#");
  rows[0] = rows[15] = "################";
  rows[1][1] = 'P';
  return rows;
}

// Built once by a depth-first carve over the odd cells 1..13 with a fixed little generator,
// so the layout is the same on every run and every machine.
std::vector<std::string> maze() {
  std::vector<std::string> rows(16, std::string(16, '#'));
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after few steps, so higher ones are used.
    return (state >> 16) & 0x7FFF;
  };
  constexpr int Cells = 7;  // odd coordinates 1, 3, ... 13
  bool seen[Cells][Cells] = {};
  struct Cell { int x, y; };
  std::vector<Cell> stack{{0, 0}};
  seen[0][0] = true;
  rows[1][1] = '.';
  const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  while (!stack.empty()) {
    Cell c = stack.back();
    int options[4], n = 0;
    for (int k = 0; k < 4; ++k) {
      int nx = c.x + dx[k], ny = c.y + dy[k];
      if (nx >= 0 && ny >= 0 && nx < Cells && ny < Cells && !seen[nx][ny]) options[n++] = k;
    }
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    int k = options[next() % n];
    int nx = c.x + dx[k], ny = c.y + dy[k];
    seen[nx][ny] = true;
    // Cell c lies at map position 1 + 2 * c, with the wall between two cells one step away: going
    // right from (0, 0), this opens column 2 of row 1 and the next line column 3.
    rows[1 + 2 * c.y + dy[k]][1 + 2 * c.x + dx[k]] = '.';
    rows[1 + 2 * ny][1 + 2 * nx] = '.';
    stack.push_back({nx, ny});
  }
  rows[1][1] = 'P';
  return rows;
}

std::vector<std::uint8_t> bytesOf(const std::vector<std::string>& rows) { return StageBuilder(rows).bytes(); }

const std::vector<NamedStage>& all() {
  static const std::vector<NamedStage> stages{
      {"sixteen-chasers", &sixteenChasers}, {"siege", &siege}, {"open-room", &openRoom}, {"maze", &maze}};
  return stages;
}

}  // namespace benchstages
