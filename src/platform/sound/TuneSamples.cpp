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
  // With a loudness to match, the first seconds are held back until their loudness is known;
  // then they and all that follows are scaled to it.
  const std::int64_t measured = loudnessTarget_ > 0 ? std::int64_t{LoudnessSeconds} * sampleRate : 0;
  std::vector<std::int16_t> held;
  float gain = 1.0f;
  const auto scale = [&gain](std::int16_t* samples, std::size_t count) {
    if (gain == 1.0f) return;
    for (std::size_t i = 0; i < count; ++i)
      samples[i] = static_cast<std::int16_t>(std::clamp(std::lrint(samples[i] * gain), -32768L, 32767L));
  };
  const auto release = [&] {
    double sum = 0;
    for (std::int16_t sample : held) sum += double(sample) * sample;
    const double rms = held.empty() ? 0 : std::sqrt(sum / double(held.size()));
    if (rms > 0) gain = static_cast<float>(std::clamp(loudnessTarget_ / rms, 0.25, 2.0));
    scale(held.data(), held.size());
    if (!held.empty()) append(held.data(), static_cast<int>(held.size() / static_cast<std::size_t>(channels_)));
    held = {};
  };
  while (!abandoned_) {
    tune.render(block.data(), RenderFrames, channels_);
    const bool ended = tune.takeEnded();
    if (done < measured) {
      held.insert(held.end(), block.begin(), block.end());
      if (done + RenderFrames >= measured) release();
    } else {
      scale(block.data(), block.size());
      append(block.data(), RenderFrames);
    }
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
  if (!held.empty()) release();  // a tune shorter than the seconds measured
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
