#pragma once
#include <string>

// Opens the audio device and installs the SDL effect and music back ends. With no audio
// device, or no soundfont for the music, the game goes on silently and says so once on
// standard error.
struct AudioOptions {
  bool effects = true;
  bool music = true;
  std::string soundfont;  // empty: SDL_SOUNDFONTS if set, else Debian's small GM soundfont
};
void startAudio(const AudioOptions& options);
void stopAudio();
