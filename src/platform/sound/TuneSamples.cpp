#include "platform/sound/TuneSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/FluidTune.h"

// A program that ends while the tune renders (a close, a stop signal) must not wait for the
// rest of it: the renderer gives up at its next render, a millisecond or so away.
TuneSamples::~TuneSamples() {
  abandoned_ = true;
  if (renderer_.joinable()) renderer_.join();
}

void TuneSamples::startRendering(FluidTune& tune, int channels, int sampleRate) {
  startRendering(tune, channels, sampleRate, nullptr);
}

void TuneSamples::startRendering(FluidTune& tune, int channels, int sampleRate, std::function<bool()> prepare) {
  channels_ = std::max(channels, 1);
  renderer_ = std::thread([this, &tune, sampleRate, prepare = std::move(prepare)] { renderAll(tune, sampleRate, prepare); });
}

bool TuneSamples::started(int frames) const {
  std::lock_guard<std::mutex> lock(lock_);
  return finished_ || rendered_ >= frames;
}

void TuneSamples::renderAll(FluidTune& tune, int sampleRate, const std::function<bool()>& prepare) {
  if (prepare && !prepare()) {
    std::lock_guard<std::mutex> lock(lock_);
    finished_ = true;  // no samples, and no end: the playback stays silent
    grown_.notify_all();
    return;
  }
  std::vector<std::int16_t> block(static_cast<std::size_t>(RenderFrames) * channels_);
  std::int64_t done = 0, tailFrom = -1;
  const std::int64_t maxTail = std::int64_t{MaxTailSeconds} * sampleRate;
  while (!abandoned_) {
    tune.render(block.data(), RenderFrames, channels_);
    if (gain_ != 1.0f)
      for (std::int16_t& sample : block)
        sample = static_cast<std::int16_t>(std::clamp(std::lrint(sample * gain_), -32768L, 32767L));
    const bool ended = tune.takeEnded();
    append(block.data(), RenderFrames);
    done += RenderFrames;
    if (ended) {
      std::lock_guard<std::mutex> lock(lock_);
      endFrame_ = done;
    }
    // After the last event the notes ring out; the samples end once they are silent.
    if (!tune.playing()) {
      if (tailFrom < 0) tailFrom = done;
      if (tune.activeVoices() == 0 || done - tailFrom >= maxTail) break;
    }
  }
  tune.unload();
  std::lock_guard<std::mutex> lock(lock_);
  if (endFrame_ < 0 && !abandoned_) endFrame_ = rendered_;
  finished_ = true;
  grown_.notify_all();
}

void TuneSamples::append(const std::int16_t* samples, int frames) {
  // Only this thread adds chunks, so the copy into the last one needs no lock; the count of
  // frames rendered is what publishes them.
  std::int64_t at = rendered_;
  while (frames > 0) {
    const int inChunk = static_cast<int>(at % ChunkFrames);
    if (inChunk == 0) {
      auto chunk = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(ChunkFrames) * channels_);
      std::lock_guard<std::mutex> lock(lock_);
      chunks_.push_back(std::move(chunk));
    }
    const int n = std::min(frames, ChunkFrames - inChunk);
    std::int16_t* to;
    {
      std::lock_guard<std::mutex> lock(lock_);
      to = chunks_.back().get();
    }
    std::memcpy(to + static_cast<std::size_t>(inChunk) * channels_, samples,
                sizeof(std::int16_t) * static_cast<std::size_t>(n) * channels_);
    samples += static_cast<std::size_t>(n) * channels_;
    frames -= n;
    at += n;
    std::lock_guard<std::mutex> lock(lock_);
    rendered_ = at;
    grown_.notify_all();
  }
}

void TuneSamples::read(std::int64_t at, std::int16_t* out, int frames) {
  std::unique_lock<std::mutex> lock(lock_);
  grown_.wait(lock, [&] { return finished_ || rendered_ >= at + frames; });
  while (frames > 0) {
    if (at >= rendered_) {
      std::fill(out, out + static_cast<std::size_t>(frames) * channels_, std::int16_t{0});
      return;
    }
    const int inChunk = static_cast<int>(at % ChunkFrames);
    const int n = static_cast<int>(std::min<std::int64_t>({frames, ChunkFrames - inChunk, rendered_ - at}));
    const std::int16_t* from = chunks_[static_cast<std::size_t>(at / ChunkFrames)].get();
    std::memcpy(out, from + static_cast<std::size_t>(inChunk) * channels_,
                sizeof(std::int16_t) * static_cast<std::size_t>(n) * channels_);
    out += static_cast<std::size_t>(n) * channels_;
    at += n;
    frames -= n;
  }
}

std::int64_t TuneSamples::endFrame() const {
  std::lock_guard<std::mutex> lock(lock_);
  return endFrame_;
}

bool TuneSamples::finished() const {
  std::lock_guard<std::mutex> lock(lock_);
  return finished_;
}

void TuneSamples::waitUntilFinished() const {
  std::unique_lock<std::mutex> lock(lock_);
  grown_.wait(lock, [&] { return finished_; });
}

std::int64_t TuneSamples::framesRendered() const {
  std::lock_guard<std::mutex> lock(lock_);
  return rendered_;
}

std::size_t TuneSamples::bytes() const {
  std::lock_guard<std::mutex> lock(lock_);
  return chunks_.size() * static_cast<std::size_t>(ChunkFrames) * channels_ * sizeof(std::int16_t);
}
