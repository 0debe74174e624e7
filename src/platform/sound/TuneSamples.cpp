#include "platform/sound/TuneSamples.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/files/AtomicFile.h"
#include "platform/sound/FluidTune.h"
#include "platform/sound/TuneCache.h"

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
  return complete_ || rendered_ >= frames;
}

void TuneSamples::renderAll(FluidTune& tune, int sampleRate, const std::function<bool()>& prepare) {
  const std::string cache = cacheFile_ ? cacheFile_() : std::string();
  if (!cache.empty() && readCache(cache, sampleRate)) {
    std::lock_guard<std::mutex> lock(lock_);
    fromCache_ = complete_ = finished_ = true;
    grown_.notify_all();
    return;
  }
  if (prepare && !prepare()) {
    std::lock_guard<std::mutex> lock(lock_);
    complete_ = finished_ = true;  // no samples, and no end: the playback stays silent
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
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (endFrame_ < 0 && !abandoned_) endFrame_ = rendered_;
    complete_ = true;  // a read past the end no longer waits
    grown_.notify_all();
  }
  // The samples no longer change: kept for the next start while they play (the end is known,
  // so the player needs nothing more of the renderer), before they count as finished.
  if (!cache.empty() && !abandoned_) writeCache(cache, sampleRate);
  std::lock_guard<std::mutex> lock(lock_);
  finished_ = true;
  grown_.notify_all();
}

namespace {
// Longer than any tune the game plays; a header claiming more is no cache file of ours.
constexpr std::int64_t MaxCachedSeconds = 30 * 60;
bool readWhole(int fd, void* to, std::size_t size) {
  auto* at = static_cast<unsigned char*>(to);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

// Samples written by an earlier run: its header must name this key, rate and channels, its
// size must match, and its hash must hold; only then are they published. Anything else is
// rendered again (and written over).
bool TuneSamples::readCache(const std::string& path, int sampleRate) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  tunecache::Header header, expected;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readWhole(fd, &header, sizeof header) &&
            std::memcmp(header.magic, expected.magic, sizeof header.magic) == 0 && header.key == tunecache::keyOf(path) &&
            header.channels == static_cast<std::uint32_t>(channels_) && header.sampleRate == static_cast<std::uint32_t>(sampleRate) &&
            header.frames > 0 && header.frames <= MaxCachedSeconds * sampleRate && header.endFrame >= 0 &&
            header.endFrame <= header.frames &&
            st.st_size == static_cast<off_t>(sizeof header + header.frames * channels_ * sizeof(std::int16_t) + sizeof(std::uint64_t));
  std::vector<std::unique_ptr<std::int16_t[]>> chunks;
  std::uint64_t hash = tunecache::hashBytes(&header, sizeof header);
  for (std::int64_t at = 0; ok && at < header.frames && !abandoned_; at += ChunkFrames) {
    chunks.push_back(std::make_unique<std::int16_t[]>(static_cast<std::size_t>(ChunkFrames) * channels_));
    const std::size_t bytes = static_cast<std::size_t>(std::min<std::int64_t>(ChunkFrames, header.frames - at)) * channels_ * sizeof(std::int16_t);
    ok = readWhole(fd, chunks.back().get(), bytes);
    hash = tunecache::hashBytes(chunks.back().get(), bytes, hash);
  }
  std::uint64_t stored = 0;
  ok = ok && !abandoned_ && readWhole(fd, &stored, sizeof stored) && stored == hash;
  ::close(fd);
  if (!ok) return false;
  std::lock_guard<std::mutex> lock(lock_);
  chunks_ = std::move(chunks);
  rendered_ = header.frames;
  endFrame_ = header.endFrame;
  return true;
}

void TuneSamples::writeCache(const std::string& path, int sampleRate) {
  tunecache::Header header;
  header.key = tunecache::keyOf(path);
  header.channels = static_cast<std::uint32_t>(channels_);
  header.sampleRate = static_cast<std::uint32_t>(sampleRate);
  {
    std::lock_guard<std::mutex> lock(lock_);
    header.frames = rendered_;
    header.endFrame = endFrame_;
  }
  if (header.frames <= 0 || header.endFrame < 0) return;
  AtomicFileWriter file;
  if (!file.open(path, Links::Replace).empty()) return;  // no cache this time: the next start renders again
  std::uint64_t hash = tunecache::hashBytes(&header, sizeof header);
  file.write(std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
  for (std::int64_t at = 0; at < header.frames && !abandoned_; at += ChunkFrames) {
    const std::int16_t* chunk;
    {
      std::lock_guard<std::mutex> lock(lock_);
      chunk = chunks_[static_cast<std::size_t>(at / ChunkFrames)].get();
    }
    const std::size_t bytes = static_cast<std::size_t>(std::min<std::int64_t>(ChunkFrames, header.frames - at)) * channels_ * sizeof(std::int16_t);
    hash = tunecache::hashBytes(chunk, bytes, hash);
    if (!file.write(std::string_view(reinterpret_cast<const char*>(chunk), bytes))) return;
  }
  if (abandoned_) return;  // the writer's temporary file goes with it
  file.write(std::string_view(reinterpret_cast<const char*>(&hash), sizeof hash));
  if (file.commit().empty()) tunecache::removeOthers(path);
}

bool TuneSamples::fromCache() const {
  std::lock_guard<std::mutex> lock(lock_);
  return fromCache_;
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
  grown_.wait(lock, [&] { return complete_ || rendered_ >= at + frames; });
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
