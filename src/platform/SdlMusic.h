#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "FluidTune.h"
#include "MediaPlayer.h"

// The MIDI tune through our own synthesiser, fed to SDL_mixer's music hook. The hook runs on
// the audio thread with the mixer's lock held; play and stop share our own lock with it, and
// SDL is never called while that lock is held.
class SdlMusic : public MusicBackend {
 public:
  // The synthesiser renders at the mixer's rate, in the mixer's channel count (16-bit).
  SdlMusic(std::vector<std::string> soundfonts, int sampleRate, int channels);
  ~SdlMusic() override;
  bool open(const std::string& path) override;
  bool play(std::function<void()> finished) override;
  void stop() override;
  void setPaused(bool paused) override;

 private:
  static void mix(void* self, unsigned char* stream, int bytes);
  bool loadOnce();

  std::vector<std::string> soundfonts_;
  int sampleRate_;
  int channels_;
  std::string path_;     // opened but not read yet
  std::string name_;     // the file last opened, for messages
  bool hooked_ = false;  // the mixer calls mix(); set once a tune is loaded

  std::mutex lock_;                 // guards what follows, shared with the audio thread
  FluidTune tune_;
  std::function<void()> finished_;  // the running playback's end report, called at most once
  bool paused_ = false;             // the hook writes silence and the tune holds its place
};
