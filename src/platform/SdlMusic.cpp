#include "SdlMusic.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdint>

SdlMusic::SdlMusic(std::vector<std::string> soundfonts, int sampleRate, int channels)
    : soundfonts_(std::move(soundfonts)), sampleRate_(sampleRate), channels_(channels) {}

SdlMusic::~SdlMusic() {
  // Once the hook is unset the mixer no longer calls into us (it swaps it under its lock).
  if (hooked_) Mix_HookMusic(nullptr, nullptr);
}

// On the audio thread. The stream holds silence; the effects are mixed over it afterwards.
void SdlMusic::mix(void* self, unsigned char* stream, int bytes) {
  auto* music = static_cast<SdlMusic*>(self);
  std::lock_guard<std::mutex> lock(music->lock_);
  if (music->paused_) return;  // the stream already holds silence
  int frameBytes = int(sizeof(int16_t)) * music->channels_;
  music->tune_.render(reinterpret_cast<int16_t*>(stream), bytes / frameBytes, music->channels_);
  if (music->tune_.takeEnded() && music->finished_) {
    // Taken first, so a playback reports its end once. Called under our lock, so a stop or a
    // new play that has returned never sees the old playback's end; it only queues a message
    // for the loop (the loop's wake-up takes SDL's event lock, never the mixer's).
    auto finished = std::move(music->finished_);
    music->finished_ = nullptr;
    finished();
  }
}

// Only checks that the file can be read: the load (the soundfont, tens of milliseconds)
// waits for the first play, so it is not on the way to the first frame.
bool SdlMusic::open(const std::string& path) {
  stop();
  path_.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "pimbrook: cannot load the music %s (cannot read the file)\n", path.c_str());
    return false;
  }
  std::fclose(f);
  path_ = path;
  name_ = path;
  return true;
}

// Reads a newly opened file (and the soundfont, the first time). A file that does not load is
// tried once, not on every play.
bool SdlMusic::loadOnce() {
  if (!path_.empty()) {
    std::string path = std::move(path_);
    path_.clear();
    bool ok;
    std::string why;
    {
      std::lock_guard<std::mutex> lock(lock_);
      ok = (tune_.loaded() || tune_.load(soundfonts_, sampleRate_)) && tune_.open(path);
      why = tune_.error();
    }
    if (!ok) {
      std::fprintf(stderr, "pimbrook: cannot load the music %s (%s)\n", path.c_str(), why.c_str());
      return false;
    }
  }
  if (!tune_.opened()) return false;  // only this thread changes what is open
  if (!hooked_) {
    Mix_HookMusic(&SdlMusic::mix, this);
    hooked_ = true;
  }
  return true;
}

bool SdlMusic::play(std::function<void()> finished) {
  if (!loadOnce()) return false;
  std::string why;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // A new playback: the old one's end report is dropped with it.
    finished_ = nullptr;
    paused_ = false;
    if (tune_.start()) {
      finished_ = std::move(finished);
      return true;
    }
    why = tune_.error();
  }
  std::fprintf(stderr, "pimbrook: cannot play the music %s (%s)\n", name_.c_str(), why.c_str());
  return false;
}

void SdlMusic::setPaused(bool paused) {
  std::lock_guard<std::mutex> lock(lock_);
  paused_ = paused;
}

void SdlMusic::stop() {
  std::lock_guard<std::mutex> lock(lock_);
  paused_ = false;
  finished_ = nullptr;
  tune_.stop();
}
