#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/FluidTune.h"
#include "platform/sound/MediaPlayer.h"
#include "platform/sound/TuneSamples.h"

// The MIDI tune through our own synthesiser, fed to SDL_mixer's music hook. The samples are
// kept rendered under the user's cache folder (TuneCache), so a later start loads no soundfont.
// Otherwise the first play
// loads the soundfont and renders the whole tune to samples on a thread of its own
// (TuneSamples); the hook plays silence until the first block is there, then the samples from
// memory, so neither the load nor the synthesiser holds up the game or the audio thread. The hook runs on the
// audio thread with the mixer's lock held; play and stop share our own lock with it, and SDL is
// never called while that lock is held.
class SdlMusic : public MusicBackend {
 public:
  // The synthesiser renders at the mixer's rate, in the mixer's channel count (16-bit). With a
  // `reference` font other fonts play the tune as loud as it does (empty: as they are).
  SdlMusic(std::vector<std::string> soundfonts, int sampleRate, int channels, std::string reference = {});
  ~SdlMusic() override;
  bool open(const std::string& path) override;
  bool play(std::function<void()> finished) override;
  void stop() override;
  void setPaused(bool paused) override;

 private:
  static void mix(void* self, unsigned char* stream, int bytes);
  bool loadOnce();
  bool renderOnce();
  bool referenceWanted() const;
  double referenceLoudness(const std::string& path) const;

  std::vector<std::string> soundfonts_;
  std::string reference_;
  int sampleRate_;
  int channels_;
  std::string path_;     // opened but not read yet
  std::string toLoad_;   // the file the next renderer reads
  std::string name_;     // the file last opened, for messages
  std::string unreadable_;  // the file last found unreadable: said once, not on every retry
  bool hooked_ = false;  // the mixer calls mix(); set once a tune is loaded

  FluidTune tune_;  // the renderer's alone: it loads, plays and unloads it

  std::mutex lock_;                 // guards what follows, shared with the audio thread
  std::unique_ptr<TuneSamples> samples_;  // after tune_: it is stopped before the tune goes
  std::string samplesOf_;                 // the file they were rendered from
  std::int64_t position_ = 0;             // the next frame to play
  bool playing_ = false;
  std::function<void()> finished_;  // the running playback's end report, called at most once
  bool paused_ = false;             // the hook writes silence and the tune holds its place
};

// The music's loudness, 0..100, read by the audio thread for every block it mixes.
void setMusicLevel(int percent);
