#pragma once
#include <string>
#include <unordered_map>

#include "platform/sound/Sound.h"

struct Mix_Chunk;

// Wave effects through SDL_mixer on its one channel: a new effect halts the one playing.
// Chunks are kept after their first load; a file that cannot be loaded is remembered as
// silent and never retried.
class SdlEffects : public EffectBackend {
 public:
  ~SdlEffects() override;
  void play(const std::string& path) override;
  void stop() override;

 private:
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};
