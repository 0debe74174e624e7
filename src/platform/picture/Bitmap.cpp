#include "platform/picture/Bitmap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/Error.h"
#include "platform/files/FileBytes.h"
#include "platform/files/GamePath.h"
#include "platform/picture/DeferredFrame.h"

namespace {
std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Picture sizes the game could ever use, with room to spare. Anything beyond is a broken
// header, refused before the decoder tries to allocate it.
constexpr std::int64_t MaxSide = 16384;
constexpr std::int64_t MaxPixels = 64LL * 1024 * 1024;

// A quick look at the file header so that obviously broken data never reaches the decoder.
std::string headerProblem(const unsigned char* b, size_t size) {
  if (size < 30) return "too short for a bitmap";
  if (b[0] != 'B' || b[1] != 'M') return "not a Windows bitmap";
  std::uint32_t dataOffset = le32(b + 10);
  std::uint32_t infoSize = le32(b + 14);
  if (infoSize < 12 || 14 + static_cast<std::uint64_t>(infoSize) > size) return "broken bitmap header";
  if (dataOffset >= size) return "bitmap data missing";
  std::int64_t w, h;
  unsigned bpp;
  if (infoSize == 12) {
    w = le16(b + 18);
    h = static_cast<std::int16_t>(le16(b + 20));
    bpp = le16(b + 24);
  } else {
    if (size < 14 + 16) return "broken bitmap header";
    w = static_cast<std::int32_t>(le32(b + 18));
    h = static_cast<std::int32_t>(le32(b + 22));
    bpp = le16(b + 28);
  }
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide || w * h > MaxPixels) return "bad bitmap size";
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return "bad bitmap depth";
  return {};
}
}  // namespace

namespace {
std::atomic<std::uint64_t> picturesMade{0};
}

TBitmap::TBitmap() : canvas_(*this), serial_(++picturesMade) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { setSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::setSize(int width, int height) {
  if (deferred_) beforeWrite();  // before the pixels go, not after
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, 0);
  noteWritten(TRect{0, 0, width_, height_});
}

void TBitmap::keepChangeLog() {
  if (log_) return;
  log_ = std::make_unique<ChangeLog>();
  // A reader's first look copies everything anyway; the note makes that hold for one who
  // started reading before the log existed.
  log_->note(TRect{0, 0, width_, height_});
}

void TBitmap::beforeWrite() { deferred_->writing(); }

void TBitmap::noteClipped(const TRect& area) {
  TRect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width_), std::min(area.bottom, height_)};
  if (!r.empty()) log_->note(r);
}

void TBitmap::loadFromFile(const std::string& gameName) {
  std::string path = gamePath(gameName);
  // The game's largest sheet is 1.2 MB; a few times that leaves room for a modder's art.
  constexpr std::size_t MaxPictureBytes = 16u << 20;
  std::vector<unsigned char> bytes;
  std::string why;
  if (!readFileBytes(path, bytes, MaxPictureBytes, &why))
    throw PlatformError("Cannot open the picture " + path + " (" + why + ")");
  loadFromMemory(bytes.data(), bytes.size(), path);
}

// SDL decodes; the picture is converted to one 32-bit layout and copied into our own pixels.
void TBitmap::loadFromMemory(const void* data, size_t size, const std::string& what) {
  if (!data) size = 0;
  std::string problem = headerProblem(static_cast<const unsigned char*>(data), size);
  if (!problem.empty()) throw PlatformError("Cannot load the picture " + what + ": " + problem);
  if (size > static_cast<size_t>(INT32_MAX)) throw PlatformError("Cannot load the picture " + what + ": too large");
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!loaded) throw PlatformError("Cannot load the picture " + what + ": " + SDL_GetError());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) throw PlatformError("Cannot convert the picture " + what + ": " + SDL_GetError());
  setSize(rgb->w, rgb->h);
  if (SDL_MUSTLOCK(rgb)) SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    auto row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch);
    Pixel* out = pixels_.data() + static_cast<size_t>(y) * width_;  // setSize noted the whole picture
    for (int x = 0; x < rgb->w; ++x) out[x] = row[x] & 0xFFFFFF;
  }
  if (SDL_MUSTLOCK(rgb)) SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
}
