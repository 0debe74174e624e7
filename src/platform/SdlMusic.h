#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "MediaPlayer.h"

typedef struct _Mix_Music Mix_Music;

// The MIDI tune through SDL_mixer. Its end hook runs on the audio thread (and also on a halt),
// so it only calls the media player's `finished`, which posts to the message loop.
class SdlMusic : public MusicBackend {
 public:
  SdlMusic();
  ~SdlMusic() override;
  bool open(const std::string& path) override;
  bool play(std::function<void()> finished) override;
  void stop() override;

 private:
  static void hook();
  Mix_Music* music_ = nullptr;
  std::string path_;  // opened but not loaded yet
};
