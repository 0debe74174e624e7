#include "SdlMusic.h"

#include <SDL_mixer.h>

#include <cstdio>

namespace {
// Never held while calling into SDL_mixer: the mixer calls the hook with its own lock held.
std::mutex finishedLock;
std::function<void()> finishedCall;
}  // namespace

void SdlMusic::hook() {
  std::lock_guard<std::mutex> lock(finishedLock);
  if (finishedCall) finishedCall();
}

SdlMusic::SdlMusic() { Mix_HookMusicFinished(&SdlMusic::hook); }

SdlMusic::~SdlMusic() {
  stop();
  Mix_HookMusicFinished(nullptr);
  if (music_) Mix_FreeMusic(music_);
}

bool SdlMusic::open(const std::string& path) {
  stop();
  if (music_) Mix_FreeMusic(music_);
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) std::fprintf(stderr, "pimbrook: cannot load the music %s (%s)\n", path.c_str(), Mix_GetError());
  return music_ != nullptr;
}

bool SdlMusic::play(std::function<void()> finished) {
  if (!music_) return false;
  stop();  // the halt of an old playback must not report as the new one
  {
    std::lock_guard<std::mutex> lock(finishedLock);
    finishedCall = std::move(finished);
  }
  if (Mix_PlayMusic(music_, 0) != 0) {
    std::lock_guard<std::mutex> lock(finishedLock);
    finishedCall = nullptr;
    return false;
  }
  return true;
}

void SdlMusic::stop() {
  {
    std::lock_guard<std::mutex> lock(finishedLock);
    finishedCall = nullptr;
  }
  Mix_HaltMusic();
}
