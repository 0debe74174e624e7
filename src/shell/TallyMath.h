#pragma once
#include <cstdint>
#include <string>

// The tallies' numbers, all in integers so no rounding of a binary fraction can creep in.

// 20 points per second faster than 120 s: one point per tick under 2400, never negative.
constexpr std::int32_t timeBonus(std::int32_t ticks) { return ticks < 2400 ? 2400 - ticks : 0; }
constexpr std::int32_t lifeBonus(std::int32_t life) { return life * 200; }
// The play time in tenths of a second, a hundredths digit of 5 rounded up (1235 ticks: 618).
constexpr std::int64_t playTimeTenths(std::int32_t ticks) { return (std::int64_t(ticks) + 1) / 2; }

// The tally lines, exactly as they are drawn.
std::string playTimeLine(std::int32_t ticks);        // "Time       61.8"
std::string numberLine(const char* format, std::int32_t value);  // "%.5d" formats
