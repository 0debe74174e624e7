#pragma once
// Plays a shipped stage in the real program, headless, and reads back its per-tick trace.
#include <string>
#include <vector>

#include "scenarios/JsonReader.h"

namespace stagerun {

struct Play {
  int stage = 1;
  int seed = 1;
  std::string keysFile;  // a --keys timeline, or "" for a player who touches nothing
  int runMs = 0;
  std::string screenshot;  // when set, the last picture shown is written there as a PNG
};

// Every trace line of the run (one per play tick); empty when the program failed.
std::vector<Json> playStage(const Play& play);

// The time of the last entry of a key timeline file.
int lastKeyMs(const std::string& keysFile);

std::string timelinePath(const std::string& name);

}  // namespace stagerun
