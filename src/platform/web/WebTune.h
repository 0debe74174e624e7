#pragma once
#include <functional>
#include <string>

#include "platform/sound/MediaPlayer.h"

// The tune in the page: no synthesiser runs there. The build renders each MIDI tune to samples
// with the desktop's synthesiser and ships them compressed beside it (mid/bgm.mid ->
// mid/bgm.ogg); the browser decodes that file once and plays it from memory in the page's
// audio context (WebAudio.cpp), and reports its end, as the desktop's synthesiser reports the
// end of the MIDI tune.
class WebTune : public MusicBackend {
 public:
  ~WebTune() override;
  bool open(const std::string& path) override;
  bool play(std::function<void()> finished) override;
  void stop() override;
  void setPaused(bool paused) override;

  // The rendered file that stands for a MIDI file: the same name, ending in .ogg.
  static std::string renderedFileFor(const std::string& midiPath);

  // Called by the page when the playback has played out.
  static void ended();

 private:
  std::string opened_;
};
