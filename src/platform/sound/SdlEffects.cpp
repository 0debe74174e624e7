#include "platform/sound/SdlEffects.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <vector>

#include "platform/files/FileBytes.h"

namespace {
// The game's effects are short; 8 MB is some forty seconds of CD-quality stereo.
constexpr std::size_t MaxEffectBytes = 8u << 20;

// Read by our own bounded reader first: SDL_mixer would open a pipe by name and wait, and
// read a device or an endless file for ever. Null (silence) when the file does not load,
// said once: the chunk is remembered either way.
Mix_Chunk* loadEffect(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::string why;
  Mix_Chunk* chunk = nullptr;
  if (readFileBytes(path, bytes, MaxEffectBytes, &why)) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) why = Mix_GetError();
  }
  if (!chunk) std::fprintf(stderr, "pimbrook: cannot load the sound %s (%s); it stays silent\n", path.c_str(), why.c_str());
  return chunk;
}
}  // namespace

SdlEffects::~SdlEffects() {
  Mix_HaltChannel(-1);
  for (auto& entry : chunks_)
    if (entry.second) Mix_FreeChunk(entry.second);
}

void SdlEffects::play(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) it = chunks_.emplace(path, loadEffect(path)).first;
  Mix_HaltChannel(0);
  if (it->second) Mix_PlayChannel(0, it->second, 0);
}

void SdlEffects::stop() { Mix_HaltChannel(-1); }
