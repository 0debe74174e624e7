#pragma once
#include <cstdint>
#include <string>

// One headless run of the real main window, as `pimbrook --headless --seed S --stage N
// --keys K --run-ms M` makes it, with the world checked after every play tick.
struct SoakSettings {
  std::uint32_t seed = 1;
  int stage = 1;              // the stage the run starts on (1..8)
  std::int64_t runMs = 60000;  // virtual time
};

struct SoakResult {
  std::string keys;             // the key timeline, as a --keys file
  std::int64_t playTicks = 0;
  std::int64_t endMs = 0;       // virtual time of the last timer event
  std::int64_t ticksPerStage[9] = {};
  int stagesStarted = 0;
  bool windowClosed = false;    // the run ended early (the continue menu's quit, a stage error)
  std::string failure;          // empty when every check held
  std::int64_t failureTick = 0;
  std::int64_t failureMs = 0;
};

// Key holds of random length from the seed: arrows, Z and Space (often held for a charge),
// X, Shift, F9, and now and then Escape or Shift+Escape.
std::string randomKeyTimeline(std::uint32_t seed, std::int64_t runMs);

// Needs the data folder set (setDataFolder) and the enemy factory installed.
SoakResult runSoak(const SoakSettings& settings);
