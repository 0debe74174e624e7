/*
 * Plays one sound effect at a time on channel 0, loading each file on its first play and
 * remembering failed loads as null.
 */
#include "SdlEffects.h"

#include <SDL_mixer.h>

SdlEffects::~SdlEffects() {
  // Playback must end before the chunks it reads are freed.
  Mix_HaltChannel(-1);
  for (auto& entry : chunks_)
    if (entry.second) Mix_FreeChunk(entry.second);
}

void SdlEffects::play(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) it = chunks_.emplace(path, Mix_LoadWAV(path.c_str())).first;
  Mix_HaltChannel(0);
  if (it->second) Mix_PlayChannel(0, it->second, 0);
}

void SdlEffects::stop() { Mix_HaltChannel(-1); }
