#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The stages the benchmarks run on, as text maps (see tests/support/StageBuilder.h).
namespace benchstages {

// Sixteen Bosses and LassBosses that chase the player across a hall with pillars.
std::vector<std::string> sixteenChasers();
// The same hall, but the player is walled in: every chase is an unreachable target, so each
// chaser searches the whole hall again on every tick; she survives the full 30000 ticks.
std::vector<std::string> siege();
// An open 14 x 14 room inside the border wall: the widest frontiers a search can have.
std::vector<std::string> openRoom();
// A perfect maze of one-cell corridors (fixed layout): the longest routes.
std::vector<std::string> maze();

std::vector<std::uint8_t> bytesOf(const std::vector<std::string>& rows);

struct NamedStage {
  const char* name;
  std::vector<std::string> (*rows)();
};
const std::vector<NamedStage>& all();

}  // namespace benchstages
