#pragma once
#include <cstdint>
#include <vector>

// The game's one pseudo-random source: non-negative integers, seeded once at start-up.
// Every use draws a fresh number r and takes r mod n.
namespace GameRandom {
void seed(std::uint32_t seed);
std::int32_t next();  // 0 .. 2^31 - 1
// Tests: the next draws come from this list, in order, before the generator resumes.
void script(std::vector<std::int32_t> values);
int scriptedLeft();
}  // namespace GameRandom
