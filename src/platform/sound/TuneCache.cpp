#include "platform/sound/TuneCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"
#include "platform/files/XdgFolders.h"

namespace tunecache {
namespace {
// Bumped whenever the rendering itself changes (settings, tail, loudness matching), so that
// samples of an older renderer are never played as this one's.
constexpr std::uint64_t RendererVersion = 1;
constexpr std::size_t MaxMemoBytes = 64 * 1024;


// The hash of a whole file read in blocks (no copy of it kept); false when it cannot be read.
bool hashFile(const std::string& path, std::uint64_t& hash) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  std::vector<unsigned char> block(64u << 10);
  hash = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    hash = hashBytes(block.data(), static_cast<std::size_t>(n), hash);
  }
  ::close(fd);
  return true;
}

// A soundfont's hash, remembered in fonts.txt by what stat says of it ("HASH SIZE MTIME INODE PATH").
bool fontHash(const std::string& folder, const std::string& font, std::uint64_t& hash) {
  struct stat st {};
  if (::stat(font.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ostringstream id;
  id << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << ' ' << st.st_ino << ' ' << font;
  const std::string memoPath = folder + "/fonts.txt";
  std::string memo, kept;
  readFileText(memoPath, memo, MaxMemoBytes);
  std::istringstream lines(memo);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    if (line.compare(space + 1, std::string::npos, id.str()) == 0) {
      hash = std::strtoull(line.substr(0, space).c_str(), nullptr, 16);
      return true;
    }
    if (line.size() > space + 1 + font.size() && line.compare(line.size() - font.size(), font.size(), font) == 0) continue;
    if (++count < 16) kept += line + "\n";  // a few fonts, not every one ever met
  }
  if (!hashFile(font, hash)) return false;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  writeFileAtomically(memoPath, kept + hex + " " + id.str() + "\n", Links::Replace);  // a memo: losing it costs one read
  return true;
}
}  // namespace

std::string cacheFolder() {
  const std::string base = xdgBaseFolder("XDG_CACHE_HOME", ".cache");
  return base.empty() ? std::string() : base + "/pimbrook";
}

std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed) {
  // Eight bytes at a time, multiplied and mixed: fast enough for a soundfont, and any change
  // of a byte changes the result.
  constexpr std::uint64_t M = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = seed ^ (size * M);
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ (w * M)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  h ^= h >> 29;
  return h * 0x94D049BB133111EBull;
}

std::string fileFor(const std::string& tune, const std::vector<std::string>& fonts, const std::string& reference,
                    int sampleRate, int channels) {
  const std::string folder = cacheFolder();
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {};
  std::uint64_t key = hashBytes(&RendererVersion, sizeof RendererVersion);
  std::uint64_t part = 0;
  if (!hashFile(tune, part)) return {};
  key = hashBytes(&part, sizeof part, key);
  std::vector<std::string> all = fonts;
  if (!reference.empty()) all.push_back(reference);
  for (const std::string& font : all) {
    if (!fontHash(folder, font, part)) return {};
    key = hashBytes(&part, sizeof part, key);
  }
  const std::int64_t format[2] = {sampleRate, channels};
  key = hashBytes(format, sizeof format, key);
  char name[40];
  std::snprintf(name, sizeof name, "/tune-%016llx.pcm", static_cast<unsigned long long>(key));
  return folder + name;
}

std::uint64_t keyOf(const std::string& cacheFile) {
  const std::size_t at = cacheFile.rfind("/tune-");
  return at == std::string::npos ? 0 : std::strtoull(cacheFile.c_str() + at + 6, nullptr, 16);
}

void removeOthers(const std::string& kept) {
  std::error_code ec;
  const std::filesystem::path keep(kept);
  for (std::filesystem::directory_iterator it(keep.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("tune-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".pcm") == 0 && it->path() != keep)
      std::filesystem::remove(it->path(), ec);
  }
}

}  // namespace tunecache
