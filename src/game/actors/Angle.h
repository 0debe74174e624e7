/*
 * Keeps a direction within 0..3 by masking, so turns wrap: left from 0 is -1 & 3 = 3.
 */
#pragma once
#include <cstdint>

// A facing 0..3: 0 right, 1 down, 2 left, 3 up (clockwise on the screen).
class Angle {
 public:
  constexpr Angle() = default;
  constexpr Angle(int value) : value_(static_cast<std::int8_t>(value & 3)) {}
  constexpr operator int() const { return value_; }
  constexpr Angle& operator=(int value) { value_ = static_cast<std::int8_t>(value & 3); return *this; }

 private:
  std::int8_t value_ = 0;
};

constexpr Angle turnedLeft(Angle a) { return Angle((int(a) - 1) & 3); }
constexpr Angle turnedRight(Angle a) { return Angle((int(a) + 1) & 3); }
// Flipping bit 1 swaps 0 with 2 and 1 with 3.
constexpr Angle reversed(Angle a) { return Angle(int(a) ^ 2); }
