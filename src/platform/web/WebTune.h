#pragma once
#include <functional>
#include <string>

#include "platform/sound/MediaPlayer.h"

typedef struct _Mix_Music Mix_Music;

// The tune in the page: no synthesiser runs there. The build renders each MIDI tune to samples
// with the desktop's synthesiser and ships them compressed beside it (mid/bgm.mid ->
// mid/bgm.ogg); SDL_mixer plays that file and reports its end, as the desktop's synthesiser
// reports the end of the MIDI tune.
class WebTune : public MusicBackend {
 public:
  ~WebTune() override;
  bool open(const std::string& path) override;
  bool play(std::function<void()> finished) override;
  void stop() override;
  void setPaused(bool paused) override;

  // The rendered file that stands for a MIDI file: the same name, ending in .ogg.
  static std::string renderedFileFor(const std::string& midiPath);

 private:
  static void ended();
  void release();

  Mix_Music* music_ = nullptr;
  std::string opened_;
};
