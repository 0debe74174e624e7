#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "SdlEffects.h"
#include "SdlMusic.h"
#include "MediaPlayer.h"
#include "Sound.h"

namespace {
constexpr const char* DebianSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int MixRate = 22050;

bool audioOpen = false;
SdlEffects* effects = nullptr;
SdlMusic* music = nullptr;

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Left alone, the synthesiser may load a very large soundfont; pick the small General MIDI
// one unless the player chose a font through the environment.
bool chooseSoundfont(const AudioOptions& options) {
  if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) return true;
  std::string font = options.soundfont;
  if (font.empty() && fileExists(DebianSoundfont)) font = DebianSoundfont;
  if (font.empty() || !fileExists(font)) {
    std::fprintf(stderr,
                 "pimbrook: no MIDI soundfont found, music is off "
                 "(install the Debian package timgm6mb-soundfont)\n");
    return false;
  }
  Mix_SetSoundFonts(font.c_str());
  return true;
}
}  // namespace

void startAudio(const AudioOptions& options) {
  if (audioOpen || (!options.effects && !options.music)) return;
  int midi = Mix_Init(MIX_INIT_MID);
  // The effects are made at 22050 Hz, and the synthesiser costs half as much as at 44100.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MixRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "pimbrook: no audio device, the game is silent (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mix_Quit();
    return;
  }
  audioOpen = true;
  Mix_AllocateChannels(1);
  if (options.effects) {
    effects = new SdlEffects();
    setEffectBackend(effects);
  }
  if (options.music) {
    if (!(midi & MIX_INIT_MID)) {
      std::fprintf(stderr, "pimbrook: no MIDI synthesiser, music is off (%s)\n", Mix_GetError());
    } else if (chooseSoundfont(options)) {
      music = new SdlMusic();
      setMusicBackend(music);
    }
  }
}

void stopAudio() {
  if (!audioOpen) return;
  setEffectBackend(nullptr);
  setMusicBackend(nullptr);
  delete effects;
  effects = nullptr;
  delete music;
  music = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also lets SDL release its D-Bus link
  audioOpen = false;
}
