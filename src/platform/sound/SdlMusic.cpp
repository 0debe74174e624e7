#include "platform/sound/SdlMusic.h"

#include <SDL_mixer.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>

#include "platform/files/FileBytes.h"
#include "platform/sound/TuneCache.h"

SdlMusic::SdlMusic(std::vector<std::string> soundfonts, int sampleRate, int channels, std::string reference)
    : soundfonts_(std::move(soundfonts)), reference_(std::move(reference)), sampleRate_(sampleRate), channels_(channels) {}

SdlMusic::~SdlMusic() {
  // Once the hook is unset the mixer no longer calls into us (it swaps it under its lock).
  if (hooked_) Mix_HookMusic(nullptr, nullptr);
  samples_.reset();  // waits for a renderer still at work
}

namespace {
std::atomic<int> musicLevel{100};
}  // namespace

void setMusicLevel(int percent) { musicLevel.store(percent, std::memory_order_relaxed); }

// On the audio thread. The stream holds silence; the effects are mixed over it afterwards.
void SdlMusic::mix(void* self, unsigned char* stream, int bytes) {
  auto* music = static_cast<SdlMusic*>(self);
  std::lock_guard<std::mutex> lock(music->lock_);
  // Paused: the stream already holds silence, and the tune holds its place.
  if (!music->playing_ || music->paused_ || !music->samples_) return;
  const int frames = bytes / (int(sizeof(int16_t)) * music->channels_);
  // Still loading: silence, and the tune starts from its beginning once its first block is there.
  if (music->position_ == 0 && !music->samples_->started(frames)) return;
  music->samples_->read(music->position_, reinterpret_cast<int16_t*>(stream), frames);
  if (const int level = musicLevel.load(std::memory_order_relaxed); level < 100) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < frames * music->channels_; ++i) samples[i] = static_cast<int16_t>(samples[i] * level / 100);
  }
  music->position_ += frames;
  // The notes still ringing after the last event play on until the next play or stop.
  const std::int64_t end = music->samples_->endFrame();
  if (end >= 0 && music->position_ >= end && music->finished_) {
    // Taken first, so a playback reports its end once. Called under our lock, so a stop or a
    // new play that has returned never sees the old playback's end; it only queues a message
    // for the loop (the loop's wake-up takes SDL's event lock, never the mixer's).
    auto finished = std::move(music->finished_);
    music->finished_ = nullptr;
    finished();
  }
}

// Only checks that the file can be read (without waiting on a pipe): the load (the soundfont,
// tens of milliseconds) waits for the first play, so it is not on the way to the first frame.
// The samples of the file already rendered are kept.
bool SdlMusic::open(const std::string& path) {
  stop();
  path_.clear();
  std::string why;
  if (!checkReadableFile(path, FluidTune::MaxTuneBytes, &why)) {
    if (unreadable_ != path)
      std::fprintf(stderr, "pimbrook: cannot load the music %s (cannot read the file: %s)\n", path.c_str(), why.c_str());
    unreadable_ = path;
    return false;
  }
  name_ = path;
  if (path != samplesOf_) path_ = path;
  return true;
}

namespace {
// The loudness (RMS) of the tune's first seconds through these fonts; 0 when it does not play.
double loudness(const std::string& path, const std::vector<std::string>& fonts, int rate, int channels) {
  constexpr int Seconds = TuneSamples::LoudnessSeconds;
  FluidTune tune;
  if (!tune.open(path) || !tune.load(fonts, rate) || !tune.start()) return 0;
  std::vector<std::int16_t> block(static_cast<std::size_t>(TuneSamples::RenderFrames) * channels);
  double sum = 0;
  long count = 0;
  for (long frames = 0; frames < long(Seconds) * rate && (tune.playing() || tune.activeVoices() > 0);
       frames += TuneSamples::RenderFrames) {
    tune.render(block.data(), TuneSamples::RenderFrames, channels);
    for (std::int16_t sample : block) sum += double(sample) * sample;
    count += long(block.size());
  }
  return count ? std::sqrt(sum / double(count)) : 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}
}  // namespace

// The tune is made to sound right through the reference font; another font (FluidR3 is a fifth
// louder) is brought to the loudness of the tune's first seconds through it. 0: as it is.
bool SdlMusic::referenceWanted() const {
  return !reference_.empty() && !(soundfonts_.size() == 1 && sameFile(soundfonts_[0], reference_));
}

double SdlMusic::referenceLoudness(const std::string& path) const {
  if (!referenceWanted()) return 0;
  return loudness(path, {reference_}, sampleRate_, channels_);
}

// A newly opened file: the samples of the last one go (a renderer still at work stops within
// a render), and the next play renders the new one.
bool SdlMusic::loadOnce() {
  if (!path_.empty()) {
    toLoad_ = std::move(path_);
    path_.clear();
    std::unique_ptr<TuneSamples> old;
    {
      std::lock_guard<std::mutex> lock(lock_);
      old = std::move(samples_);
      samplesOf_.clear();
    }
    old.reset();
  }
  return true;
}

// The first play of a file starts its renderer, which first reads the soundfont and the tune:
// that takes from milliseconds to a second by the soundfont, and nothing waits for it. The hook
// plays silence until the first block is there, then the tune from its start. A file that does
// not load is said once and stays silent; it is not tried on every play.
bool SdlMusic::renderOnce() {
  if (!loadOnce()) return false;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (samples_) return true;
  }
  if (toLoad_.empty()) return false;  // only this thread changes what is open
  auto samples = std::make_unique<TuneSamples>();
  TuneSamples* samplesRaw = samples.get();
  // Rendered once for a tune and its fonts, then played from the cache at later starts.
  samples->keepRenderedIn([this, path = toLoad_] {
    return tunecache::fileFor(path, soundfonts_, referenceWanted() ? reference_ : std::string(), sampleRate_, channels_);
  });
  samples->startRendering(tune_, channels_, sampleRate_, [this, path = toLoad_, samplesRaw] {
    // Measured first, so that no two synthesisers are ever loaded at once.
    samplesRaw->matchLoudness(referenceLoudness(path));
    // The tune first: the soundfont is then cut to the instruments it plays.
    const bool ok = tune_.open(path) && (tune_.loaded() || tune_.load(soundfonts_, sampleRate_));
    if (!ok) {
      std::fprintf(stderr, "pimbrook: cannot load the music %s (%s)\n", path.c_str(), tune_.error().c_str());
      return false;
    }
    if (!tune_.start()) {
      std::fprintf(stderr, "pimbrook: cannot play the music %s (%s)\n", path.c_str(), tune_.error().c_str());
      return false;
    }
    return true;
  });
  {
    std::lock_guard<std::mutex> lock(lock_);
    samples_ = std::move(samples);
    samplesOf_ = name_;
  }
  if (!hooked_) {
    Mix_HookMusic(&SdlMusic::mix, this);
    hooked_ = true;
  }
  return true;
}

bool SdlMusic::play(std::function<void()> finished) {
  if (!renderOnce()) return false;
  std::lock_guard<std::mutex> lock(lock_);
  // A new playback: the old one's end report is dropped with it.
  finished_ = std::move(finished);
  position_ = 0;
  playing_ = true;
  paused_ = false;
  return true;
}

void SdlMusic::setPaused(bool paused) {
  std::lock_guard<std::mutex> lock(lock_);
  paused_ = paused;
}

void SdlMusic::stop() {
  std::lock_guard<std::mutex> lock(lock_);
  paused_ = false;
  finished_ = nullptr;
  playing_ = false;
}
