#pragma once
#include <stdexcept>
#include <string>

// Raised by the platform when a resource the game cannot do without is missing or broken
// (a picture file, the display). The program entry shows it and ends.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
