/*
 * Draws come from the scripted list while it lasts, then from one shared generator, which scripted
 * draws do not advance.
 */
#include "game/world/Random.h"

#include <cstddef>
#include <utility>

// PCG32 (O'Neill): 64-bit state, 32-bit output; small, fast and the same on every machine.
namespace {
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t increment = 0xda3e39cb94b95bdbULL;

  void seed(std::uint64_t initState, std::uint64_t sequence) {
    state = 0;
    // The low bit is forced on because the generator reaches its full period only with an odd
    // increment.
    increment = (sequence << 1u) | 1u;
    step();
    state += initState;
    step();
  }
  std::uint32_t step() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask makes rot 0 shift left by 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32 generator;
std::vector<std::int32_t> scripted;
std::size_t scriptedNext = 0;
}  // namespace

namespace GameRandom {
void seed(std::uint32_t seed) { generator.seed(seed, 0x5eedULL); }

std::int32_t next() {
  if (scriptedNext < scripted.size()) return scripted[scriptedNext++];
  // Dropping one bit keeps the result non-negative as a signed number, so a remainder can serve as
  // an index.
  return static_cast<std::int32_t>(generator.step() >> 1);
}

void script(std::vector<std::int32_t> values) {
  scripted = std::move(values);
  scriptedNext = 0;
}

int scriptedLeft() { return static_cast<int>(scripted.size() - scriptedNext); }
}  // namespace GameRandom
