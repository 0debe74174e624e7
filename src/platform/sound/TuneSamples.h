#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <string>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FluidTune;

// One playback of a tune, rendered once to 16-bit samples on a thread of its own and then played
// from memory: the synthesiser's work is done in a fraction of a second instead of on the audio
// thread for as long as the music plays. The samples are those the mixer would have got from the
// synthesiser (the same renders, in the mixer's block size), so the tune sounds exactly the same.
class TuneSamples {
 public:
  // Frames handed to the synthesiser per render, as the mixer asks for them (its buffer).
  static constexpr int RenderFrames = 1024;
  // The notes still ringing after the last event are kept for at most this many seconds.
  static constexpr int MaxTailSeconds = 4;

  TuneSamples() = default;
  ~TuneSamples();  // stops the renderer where it is (within one render) and waits for it
  TuneSamples(const TuneSamples&) = delete;
  TuneSamples& operator=(const TuneSamples&) = delete;

  // Renders `tune`, already started, to the end of its ringing on a new thread, in `channels`
  // channels. The tune is the renderer's alone until finished() is true; it is unloaded then,
  // which gives the soundfont's memory back.
  void startRendering(FluidTune& tune, int channels, int sampleRate);
  // The same with `prepare` run first on the renderer's thread (loading the soundfont and the
  // tune, which may take a while, so that nobody else waits for it). When it fails there are
  // no samples: read() gives silence and the end never comes.
  void startRendering(FluidTune& tune, int channels, int sampleRate, std::function<bool()> prepare);
  // Keeps the samples between runs in the file `cacheFile` names (called on the renderer's
  // thread, before `prepare`; empty: none): samples found there whole and checked are played
  // without `prepare` or the synthesiser; otherwise the tune is rendered and written there
  // (atomically) once complete. Before startRendering.
  void keepRenderedIn(std::function<std::string()> cacheFile) { cacheFile_ = std::move(cacheFile); }
  // Whether the samples came from the cache file (known once finished()).
  bool fromCache() const;
  // Scales the samples so that the first LoudnessSeconds have this loudness (RMS of 16-bit
  // samples), to match one soundfont's loudness to another's; 0 leaves them as rendered. For
  // `prepare` to call, on the renderer's thread.
  static constexpr int LoudnessSeconds = 8;
  void matchLoudness(double rms) { loudnessTarget_ = rms; }
  // True once the first `frames` frames can be read without waiting (or never will be).
  bool started(int frames) const;
  // Copies `frames` frames from frame `at` on into `out`, waiting for the renderer when it is not
  // there yet (it runs hundreds of times faster than the tune plays); silence past the end.
  void read(std::int64_t at, std::int16_t* out, int frames);
  // The frame after the render in which the tune played its last event: where the live
  // synthesiser would have reported the end. -1 while not known yet. Known by the time read()
  // has returned frames past it.
  std::int64_t endFrame() const;
  bool finished() const;
  // Waits for the renderer to finish.
  void waitUntilFinished() const;
  std::int64_t framesRendered() const;
  // Bytes of samples held.
  std::size_t bytes() const;

  // On a first start (the samples to be kept in a cache file) only the first seconds stay in
  // memory while the synthesiser renders; the rest waits in a temporary file and is taken back
  // once the synthesiser is unloaded, so a large soundfont and the whole tune are never held
  // at once. The player reaches them long after (the renderer is hundreds of times faster).
  static constexpr int InMemorySeconds = 2 * LoudnessSeconds;

 private:
  static constexpr int ChunkFrames = 32768;  // the samples grow a chunk at a time, never moved

  // The samples rendered past the first seconds, in a temporary file (see InMemorySeconds).
  struct Spill {
    int fd = -1;
    std::int64_t frames = 0;
    bool failed = false;  // a sample could not be taken back: the samples are not whole
  };
  void keep(const std::int16_t* samples, int frames, Spill& spill, std::int64_t inMemory);
  void takeBack(Spill& spill);

  void renderAll(FluidTune& tune, int sampleRate, const std::function<bool()>& prepare);
  void append(const std::int16_t* samples, int frames);
  bool readCache(const std::string& path, int sampleRate);
  void writeCache(const std::string& path, int sampleRate);

  int channels_ = 2;
  std::thread renderer_;
  std::atomic<bool> abandoned_{false};  // the renderer stops at its next render
  double loudnessTarget_ = 0;           // the renderer's alone
  std::function<std::string()> cacheFile_;
  mutable std::mutex lock_;  // guards what follows
  mutable std::condition_variable grown_;
  std::vector<std::unique_ptr<std::int16_t[]>> chunks_;
  std::int64_t rendered_ = 0;
  std::int64_t endFrame_ = -1;
  bool complete_ = false;   // every sample there: reads never wait again
  bool finished_ = false;   // and kept in the cache file too: the renderer is done
  bool fromCache_ = false;
};
