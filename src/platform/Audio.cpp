#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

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

std::vector<std::string> splitPaths(const std::string& list) {
  std::vector<std::string> paths;
  size_t from = 0;
  while (from <= list.size()) {
    size_t to = std::min(list.find(':', from), list.size());
    if (to > from) paths.push_back(list.substr(from, to - from));
    from = to + 1;
  }
  return paths;
}

// Left alone, a synthesiser may load a very large soundfont; pick the small General MIDI one
// unless the player named fonts: the option first, else the SDL_SOUNDFONTS list.
std::vector<std::string> chooseSoundfonts(const AudioOptions& options) {
  if (options.soundfont.empty()) {
    if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) return splitPaths(env);
  }
  std::string font = options.soundfont;
  if (font.empty() && fileExists(DebianSoundfont)) font = DebianSoundfont;
  if (font.empty() || !fileExists(font)) {
    std::fprintf(stderr,
                 "pimbrook: no MIDI soundfont found, music is off "
                 "(install the Debian package timgm6mb-soundfont)\n");
    return {};
  }
  return {font};
}

// The synthesiser writes the mixer's own format: 16-bit samples in this machine's order.
void startMusic(const AudioOptions& options) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    std::fprintf(stderr, "pimbrook: the audio device does not take 16-bit samples, music is off\n");
    return;
  }
  std::vector<std::string> fonts = chooseSoundfonts(options);
  if (fonts.empty()) return;
  music = new SdlMusic(std::move(fonts), rate, channels);
  setMusicBackend(music);
}
}  // namespace

void startAudio(const AudioOptions& options) {
  if (audioOpen || (!options.effects && !options.music)) return;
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
  if (options.music) startMusic(options);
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
