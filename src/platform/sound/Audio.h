#pragma once
#include <string>
#include <vector>

#include "platform/sound/SoundfontSearch.h"

// Opens the audio device and installs the SDL effect and music back ends. With no audio
// device, or no soundfont for the music, the game goes on silently and says so once on
// standard error.
struct AudioOptions {
  bool effects = true;
  bool music = true;
  std::string soundfont;  // empty: SDL_SOUNDFONTS if set, else Debian's GM soundfont
};

// The soundfonts the music loads: the option (if it can be read), else every font of the
// environment's list, else the first of Debian's GM soundfonts under the sounds folder
// (SoundfontSearch.h: default-GM.sf2, default-GM.sf3, then the fonts themselves). `problem`, when
// set, is the line to tell the player; it names the font concerned, and advises the Debian
// package only when no soundfont is there at all.
struct SoundfontChoice {
  std::vector<std::string> fonts;
  std::string problem;
};
SoundfontChoice chooseSoundfonts(const std::string& option, const char* environmentList);
// The same with Debian's soundfonts looked for under another sounds folder (a test's tree).
SoundfontChoice chooseSoundfontsUnder(const std::string& soundsFolder, const std::string& option,
                                      const char* environmentList);
void startAudio(const AudioOptions& options);
void stopAudio();
// How loud the effects and the music play, 0..100 (0 silences them), at once and for an audio
// device opened later. Effects or music not started with the device stay silent until the
// next start.
void setAudioLevels(int effectsPercent, int musicPercent);
