#include "platform/sound/TuneSamples.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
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
  held.reserve(static_cast<std::size_t>(measured) * channels_);
  // A first start: the samples past the first seconds wait in an unnamed file (none can be
  // made: all in memory, as a later start holds them).
  Spill spill;
  if (!cache.empty()) {
    if (std::FILE* file = std::tmpfile()) {
      spill.fd = ::dup(::fileno(file));
      std::fclose(file);  // the file lives on, unnamed, as long as its descriptor
    }
  }
  const std::int64_t inMemory = std::int64_t{InMemorySeconds} * sampleRate;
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
    if (!held.empty()) keep(held.data(), static_cast<int>(held.size() / static_cast<std::size_t>(channels_)), spill, inMemory);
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
      keep(block.data(), RenderFrames, spill, inMemory);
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
  takeBack(spill);  // into the memory the synthesiser gave back
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (endFrame_ < 0 && !abandoned_) endFrame_ = rendered_;
    complete_ = true;  // a read past the end no longer waits
    grown_.notify_all();
  }
  // The samples no longer change: kept for the next start while they play (the end is known,
  // so the player needs nothing more of the renderer), before they count as finished.
  if (!cache.empty() && !abandoned_ && !spill.failed) writeCache(cache, sampleRate);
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

// Samples past the first seconds go to the spill file, in order, once any went there.
void TuneSamples::keep(const std::int16_t* samples, int frames, Spill& spill, std::int64_t inMemory) {
  if (spill.fd >= 0 && (spill.frames > 0 || rendered_ >= inMemory)) {
    const std::size_t bytes = static_cast<std::size_t>(frames) * channels_ * sizeof(std::int16_t);
    const off_t at = static_cast<off_t>(spill.frames) * channels_ * static_cast<off_t>(sizeof(std::int16_t));
    std::size_t written = 0;
    while (written < bytes) {
      const ssize_t n = ::pwrite(spill.fd, reinterpret_cast<const char*>(samples) + written, bytes - written,
                                 at + static_cast<off_t>(written));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    if (written == bytes) {
      spill.frames += frames;
      return;
    }
    takeBack(spill);  // the disk is full: what is there comes back now, the rest stays in memory
  }
  append(samples, frames);
}

// The spilled samples into memory, a chunk at a time; the file goes.
void TuneSamples::takeBack(Spill& spill) {
  if (spill.fd < 0) return;
  std::vector<std::int16_t> block(static_cast<std::size_t>(ChunkFrames) * channels_);
  const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
  for (std::int64_t at = 0; at < spill.frames && !abandoned_;) {
    const int frames = static_cast<int>(std::min<std::int64_t>(ChunkFrames, spill.frames - at));
    const std::size_t bytes = static_cast<std::size_t>(frames) * frameBytes;
    std::size_t got = 0;
    while (got < bytes) {
      const ssize_t n = ::pread(spill.fd, reinterpret_cast<char*>(block.data()) + got, bytes - got,
                                static_cast<off_t>(at * static_cast<std::int64_t>(frameBytes) + static_cast<std::int64_t>(got)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got < bytes) {
      spill.failed = true;  // the tune ends here this time, and is not kept
      break;
    }
    append(block.data(), frames);
    at += frames;
  }
  ::close(spill.fd);
  spill.fd = -1;
  spill.frames = 0;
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
