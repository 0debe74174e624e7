#include "platform/sound/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/AlsaQuiet.h"
#include "platform/sound/MediaPlayer.h"
#include "platform/sound/SdlEffects.h"
#include "platform/sound/SdlMusic.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundfontFile.h"
#include "platform/sound/SoundfontSearch.h"

namespace {
constexpr int MixRate = 22050;

bool audioOpen = false;
int effectsLevel = 100;
SdlEffects* effects = nullptr;
SdlMusic* music = nullptr;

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
}  // namespace

// Left alone, a synthesiser may load a very large soundfont; choose one unless the player named
// fonts: the option first, else the SDL_SOUNDFONTS list (whose fonts are named when none loads).
SoundfontChoice chooseSoundfonts(const std::string& option, const char* environmentList) {
  return chooseSoundfontsUnder(SystemSoundsFolder, option, environmentList);
}

SoundfontChoice chooseSoundfontsUnder(const std::string& soundsFolder, const std::string& option,
                                      const char* environmentList) {
  SoundfontChoice choice;
  if (option.empty() && environmentList && *environmentList) {
    choice.fonts = splitPaths(environmentList);
    return choice;
  }
  if (!option.empty()) {
    if (std::string why = whyUnreadable(option); !why.empty()) {
      choice.problem = "the soundfont " + option + " (--soundfont) cannot be read: " + why + "; music is off";
      if (firstInstalledSoundfont(soundsFolder).empty()) choice.problem += " (install the Debian package timgm6mb-soundfont)";
      return choice;
    }
    if (std::string why = soundfontFileProblem(option); !why.empty()) {
      choice.problem = "--soundfont " + option + ": " + why + "; music is off";
      return choice;
    }
    choice.fonts = {option};
    return choice;
  }
  if (std::string font = firstInstalledSoundfont(soundsFolder); !font.empty()) {
    choice.fonts = {font};
    return choice;
  }
  choice.problem = "no MIDI soundfont found (neither " + soundsFolder + "/sf2/default-GM.sf2 nor " + soundsFolder +
                   "/sf3/default-GM.sf3), music is off; install the Debian package timgm6mb-soundfont";
  return choice;
}

namespace {
// The synthesiser writes the mixer's own format: 16-bit samples in this machine's order.
void startMusic(SoundfontChoice choice) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    std::fprintf(stderr, "pimbrook: the audio device does not take 16-bit samples, music is off\n");
    return;
  }
  if (choice.fonts.empty()) return;
  // The tune is made for TimGM6mb: any other font is brought to its loudness, when it is there.
  const std::string reference = std::string(SystemSoundsFolder) + "/sf2/TimGM6mb.sf2";
  music = new SdlMusic(std::move(choice.fonts), rate, channels, whyUnreadable(reference).empty() ? reference : "");
  setMusicBackend(music);
}
}  // namespace

void startAudio(const AudioOptions& options) {
  if (audioOpen || (!options.effects && !options.music)) return;
  // The soundfont is the player's own choice: what is wrong with it is said also when there
  // is no audio device to play on.
  SoundfontChoice choice;
  if (options.music) {
    choice = chooseSoundfonts(options.soundfont, std::getenv("SDL_SOUNDFONTS"));
    if (!choice.problem.empty()) std::fprintf(stderr, "pimbrook: %s\n", choice.problem.c_str());
  }
  quietAlsaLibrary();
  // The effects are made at 22050 Hz, and the synthesiser costs half as much as at 44100.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MixRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "pimbrook: no audio device, the game is silent (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mix_Quit();
    return;
  }
  audioOpen = true;
  Mix_AllocateChannels(1);
  Mix_Volume(-1, MIX_MAX_VOLUME * effectsLevel / 100);
  if (options.effects) {
    effects = new SdlEffects();
    setEffectBackend(effects);
  }
  if (options.music) startMusic(std::move(choice));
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

void setAudioLevels(int effectsPercent, int musicPercent) {
  effectsLevel = std::clamp(effectsPercent, 0, 100);
  setMusicLevel(std::clamp(musicPercent, 0, 100));
  if (audioOpen) Mix_Volume(-1, MIX_MAX_VOLUME * effectsLevel / 100);
}
