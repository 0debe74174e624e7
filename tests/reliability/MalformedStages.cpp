/*
 * Builds stage files in memory for the reader tests: one good stage, a table of variants cut short
 * or altered by a code or a record, and one of about 4 MB. The bytes run in three sections,
 * floors, items and then actor records up to the end of the file. Each table entry says whether
 * the readers must accept it and, where they do but a rule is broken, the text the rule check
 * gives. Nothing is written to disk here.
 */
#include "MalformedStages.h"

#include "support/StageBuilder.h"

namespace {
// Rows 12 to 14 are left open inside the walls so that cases can add items and actors, such as at
// (9, 12), without landing on something drawn here. W and D are the only enemies, which the count
// in crowded() relies on.
const std::vector<std::string> GoodRows = {
    "################",
    "#P....0...1....#",
    "#..##......##..#",
    "#..#..W.....#..#",
    "#......S.......#",
    "#..a...b...c...#",
    "#.....Y........#",
    "#..#.......D#..#",
    "#..##......##..#",
    "#...2.....3....#",
    "#..............#",
    "#......$.......#",
    "#..............#",
    "#..............#",
    "#..............#",
    "################",
};

// Each section has two bytes for each of the 16 by 16 cells, so floors take bytes 0 to 511 and
// items 512 to 1023. An odd length such as 301 therefore cuts a record in half, while 300 ends
// after 150 whole ones.
constexpr int FloorEnd = 512;
constexpr int ItemEnd = 1024;

// Works on its own copy, so the good bytes stay whole for the next case. The size must not exceed
// the length, or resize would add zero bytes instead of cutting.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

StageBuilder good() { return StageBuilder(GoodRows); }

// Sixteen enemies besides the player: the most a stage may hold.
StageBuilder crowded() {
  StageBuilder b(GoodRows);
  // Fourteen records at x 1 to 14 of the open row 13, with the two drawn enemies, make sixteen;
  // one more record gives the seventeenth-enemy case.
  for (int i = 0; i < 14; ++i) b.actorRecord(0, 0x7F, static_cast<std::int8_t>(1 + i), 13, 1);
  return b;
}
}  // namespace

std::vector<std::uint8_t> goodStage() { return good().bytes(); }

std::vector<StageCase> malformedStages() {
  const std::vector<std::uint8_t> g = goodStage();
  // An actor record is five bytes: variant, kind, x, y, facing. Cutting two off the end leaves the
  // last record with three.
  const size_t actorsEnd = g.size();  // 1024 + 5 records
  std::vector<StageCase> cases = {
      // Controls: these must read, so the table proves the reader is not simply refusing all.
      {"good", g, true},
      {"sixteen-enemies", crowded().bytes(), true},
      {"score-item-level-7", good().itemCode(5, 12, 7, 0xE0).bytes(), true, "rule 'item-code' broken at cell (5, 12)"},
      {"actor-variant-ff", good().actorRecord(0xFF, 0x14, 9, 12, 0).bytes(), true, "rule 'actor-record' broken at cell (9, 12)"},

      {"empty", {}, false},
      {"one-byte", cut(g, 1), false},
      {"floors-cut-inside-record", cut(g, 301), false},
      {"floors-cut-on-record", cut(g, 300), false},
      {"floors-only-last-byte-missing", cut(g, FloorEnd - 1), false},
      {"floors-only", cut(g, FloorEnd), false},
      {"items-cut-inside-record", cut(g, FloorEnd + 77), false},
      {"items-only-last-byte-missing", cut(g, ItemEnd - 1), false},
      {"no-actor-section", cut(g, ItemEnd), false},  // no player
      {"actor-cut-after-variant", cut(g, ItemEnd + 1), false},
      {"actor-cut-after-kind", cut(g, ItemEnd + 2), false},
      {"actor-cut-after-x", cut(g, ItemEnd + 3), false},
      {"actor-cut-before-facing", cut(g, ItemEnd + 4), false},
      {"last-actor-cut", cut(g, actorsEnd - 2), false},

      {"floor-kind-81", good().floorCode(4, 4, 0, 0x81).bytes(), false},
      {"floor-kind-ff", good().floorCode(15, 15, 0, 0xFF).bytes(), false},
      {"floor-kind-player", good().floorCode(0, 0, 0, 0x01).bytes(), false},
      {"item-kind-fireball", good().itemCode(5, 10, 0, 0xA0).bytes(), false},
      {"item-kind-c3", good().itemCode(5, 10, 0, 0xC3).bytes(), false},
      {"item-kind-floor", good().itemCode(5, 10, 0, 0x80).bytes(), false},
      {"actor-kind-16", good().actorRecord(0, 0x16, 9, 12, 1).bytes(), false},
      {"actor-kind-00", good().actorRecord(0, 0x00, 9, 12, 1).bytes(), false},
      {"actor-kind-obstacle", good().actorRecord(0, 0x90, 9, 12, 1).bytes(), false},

      {"second-shortcake", good().itemCode(9, 10, 1, 0xC0).bytes(), false},
      {"second-yunomi", good().itemCode(9, 10, 0, 0xC2).bytes(), false},
      {"second-tyaki-1", good().itemCode(9, 10, 1, 0xC1).bytes(), false},
      {"tyaki-numbered-3", good().itemCode(9, 10, 3, 0xC1).bytes(), false},
      {"tyaki-numbered-ff", good().itemCode(9, 10, 0xFF, 0xC1).bytes(), false},
      {"seventeenth-enemy", crowded().actorRecord(0, 0x11, 14, 12, 1).bytes(), false},
      {"two-players", good().actorRecord(0, 0x01, 9, 12, 1).bytes(), false},
      {"no-player", StageBuilder({"################", "#..W...........#"}).bytes(), false},

      {"facing-4", good().actorRecord(0, 0x14, 9, 12, 4).bytes(), false},
      {"facing-minus-1", good().actorRecord(0, 0x14, 9, 12, -1).bytes(), false},
      {"player-facing-127", good().actorRecord(0, 0x01, 9, 12, 127).bytes(), false},
      {"cell-x-16", good().actorRecord(0, 0x14, 16, 12, 1).bytes(), false},
      {"cell-y-minus-1", good().actorRecord(0, 0x13, 4, -1, 1).bytes(), false},
      {"cell-x-minus-128", good().actorRecord(0, 0x10, -128, 3, 0).bytes(), false},
      {"player-cell-y-127", StageBuilder({"#####", "#...#"}).actorRecord(0, 0x01, 2, 127, 1).bytes(), false},
      {"trailing-zero-byte", [&] { auto b = g; b.push_back(0); return b; }(), false},
  };
  return cases;
}

std::vector<std::uint8_t> hugeStage() {
  // A good stage, then 4 MB of enemy records: the reader must stop at the 17th enemy.
  std::vector<std::uint8_t> bytes = goodStage();
  // Room for the good stage and 4 MB more, so the loop never has to reallocate; it stops at the
  // first size of 4194304 or above, at most four bytes over.
  bytes.reserve(bytes.size() + (4u << 20));
  while (bytes.size() < (4u << 20)) bytes.insert(bytes.end(), {0, 0x14, 5, 12, 1});
  return bytes;
}
