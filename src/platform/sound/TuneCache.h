#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where a rendered tune is kept between runs, so that a later start plays it from the file and
// loads no soundfont: $XDG_CACHE_HOME/pimbrook/tune-KEY.pcm (else ~/.cache/...). The key is a
// hash of everything the samples depend on: the tune's bytes, each soundfont's bytes (and the
// loudness reference's), the rate, the channels and the renderer's version. A soundfont's hash
// is remembered beside the tunes by its path, size, time and inode, so that a 148 MB font is
// read through once, not at every start.
namespace tunecache {

// $XDG_CACHE_HOME/pimbrook (else ~/.cache/pimbrook); empty without a home. Its files are
// disposable: they are written without following links (a planted link is replaced).
std::string cacheFolder();

// The cache file for this rendering; empty when there is no cache folder or a file cannot be read.
std::string fileFor(const std::string& tune, const std::vector<std::string>& fonts, const std::string& reference,
                    int sampleRate, int channels);

// A 64-bit hash of bytes, for the key and for the check at the end of a cache file.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0);

// The cache file's header; the samples (16-bit, little-endian, interleaved) follow it, then
// the hash of header and samples.
struct Header {
  char magic[8] = {'P', 'M', 'B', 'T', 'U', 'N', 'E', '1'};
  std::uint64_t key = 0;
  std::uint32_t channels = 0, sampleRate = 0;
  std::int64_t frames = 0, endFrame = 0;
};
// The key a cache file's name holds, as written in its header.
std::uint64_t keyOf(const std::string& cacheFile);

// Removes the other tune-*.pcm files beside `kept`: a player who changed soundfonts keeps one.
void removeOthers(const std::string& kept);

}  // namespace tunecache
