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

// Only checks that the file can be read: the load (which loads the soundfont, tens of
// milliseconds) waits for the first play, so it is not on the way to the first frame.
bool SdlMusic::open(const std::string& path) {
  stop();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  path_.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "pimbrook: cannot load the music %s (cannot read the file)\n", path.c_str());
    return false;
  }
  std::fclose(f);
  path_ = path;
  return true;
}

bool SdlMusic::play(std::function<void()> finished) {
  if (!music_ && !path_.empty()) {
    music_ = Mix_LoadMUS(path_.c_str());
    if (!music_) std::fprintf(stderr, "pimbrook: cannot load the music %s (%s)\n", path_.c_str(), Mix_GetError());
    path_.clear();  // a file that does not load is tried once, not on every play
  }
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
