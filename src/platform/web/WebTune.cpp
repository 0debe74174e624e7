#include "platform/web/WebTune.h"

#include "platform/sound/TuneCache.h"

#include <SDL_mixer.h>

#include <cstdio>

namespace {
// SDL_mixer's end hook takes no argument: the one playback running.
std::function<void()> endReport;
}

// The page plays the tune rendered when it was built: it keeps no cache of its own.
std::string tunecache::cacheFolder() { return {}; }

std::string WebTune::renderedFileFor(const std::string& midiPath) {
  std::string::size_type dot = midiPath.rfind('.');
  std::string::size_type slash = midiPath.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return midiPath + ".ogg";
  return midiPath.substr(0, dot) + ".ogg";
}

WebTune::~WebTune() { release(); }

void WebTune::release() {
  Mix_HookMusicFinished(nullptr);
  endReport = nullptr;
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
  }
  music_ = nullptr;
  opened_.clear();
}

bool WebTune::open(const std::string& path) {
  std::string file = renderedFileFor(path);
  if (music_ && file == opened_) return true;
  release();
  music_ = Mix_LoadMUS(file.c_str());
  if (!music_) {
    std::fprintf(stderr, "pimbrook: cannot load the tune %s (%s); music is off\n", file.c_str(), Mix_GetError());
    return false;
  }
  opened_ = file;
  return true;
}

void WebTune::ended() {
  // Called by the mixer once the tune has played out; the report goes through the media
  // player, which posts it to the message loop.
  std::function<void()> report = std::move(endReport);
  endReport = nullptr;
  if (report) report();
}

bool WebTune::play(std::function<void()> finished) {
  if (!music_) return false;
  endReport = std::move(finished);
  Mix_HookMusicFinished(&WebTune::ended);
  return Mix_PlayMusic(music_, 0) == 0;
}

void WebTune::stop() {
  endReport = nullptr;  // a stop is not an end of playback
  Mix_HaltMusic();
}

void WebTune::setPaused(bool paused) {
  if (paused)
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
}
