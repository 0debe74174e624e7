#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stage files that must not play: each is refused with the read-error message and a clean end.
// The same table seeds the stage fuzzer's corpus (tests/fuzz/corpus/stage).
struct StageCase {
  std::string name;  // also the seed file's name
  std::vector<std::uint8_t> bytes;
  bool reads;        // true: a control case that must load
  // Of a case that loads: the rule it breaks all the same, so --stage-file refuses it in that
  // rule's words ("" when it keeps every rule and plays).
  std::string breaks = "";
};

// A small playable stage: closed border, player, four papers, the whole tea set, two enemies.
std::vector<std::uint8_t> goodStage();
std::vector<StageCase> malformedStages();
// A file far beyond any stage (megabytes), built on demand: it is not part of the seeds.
std::vector<std::uint8_t> hugeStage();
