// The page's sound: the effects through SDL_mixer as on the desktop, the tune from the samples
// rendered at build time (WebTune). Browsers start audio only after the player has pressed a
// key or clicked; the page's glue resumes it then.
#include "platform/sound/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "platform/sound/SdlEffects.h"
#include "platform/sound/Sound.h"
#include "platform/web/WebTune.h"

namespace {
constexpr int MixRate = 22050;  // the effects' own rate, as on the desktop

bool audioOpen = false;
SdlEffects* effects = nullptr;
WebTune* tune = nullptr;
int effectsLevel = 100, musicLevel = 100;  // percent

// The tune plays through SDL_mixer's music channel here, so its level is the mixer's too.
void applyLevels() {
  Mix_Volume(-1, MIX_MAX_VOLUME * effectsLevel / 100);
  Mix_VolumeMusic(MIX_MAX_VOLUME * musicLevel / 100);
}
}  // namespace

// The page plays a rendered tune: there is no soundfont to choose.
SoundfontChoice chooseSoundfonts(const std::string&, const char*) { return {}; }

void startAudio(const AudioOptions& options) {
  if (audioOpen || (!options.effects && !options.music)) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MixRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "pimbrook: no audio in this browser, the game is silent (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audioOpen = true;
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(1);
  applyLevels();
  if (options.effects) {
    effects = new SdlEffects();
    setEffectBackend(effects);
  }
  if (options.music) {
    tune = new WebTune();
    setMusicBackend(tune);
  }
}

void stopAudio() {
  if (!audioOpen) return;
  setEffectBackend(nullptr);
  setMusicBackend(nullptr);
  delete effects;
  effects = nullptr;
  delete tune;
  tune = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioOpen = false;
}

void setAudioLevels(int effectsPercent, int musicPercent) {
  effectsLevel = std::clamp(effectsPercent, 0, 100);
  musicLevel = std::clamp(musicPercent, 0, 100);
  if (audioOpen) applyLevels();
}
