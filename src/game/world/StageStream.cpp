#include "game/world/StageStream.h"

#include <cstring>
#include <utility>

#include "platform/files/FileBytes.h"

namespace {
// A stage of the game is about a kilobyte (a 16 x 13 map, its items and at most 17 actors);
// a megabyte leaves room for any stage an editor makes. Of a longer file only the first
// megabyte is read: the readers stop on their own long before, with the read error.
constexpr std::size_t MaxStageBytes = 1u << 20;
}  // namespace

StageStream::StageStream(std::vector<std::uint8_t> bytes) : open_(true), bytes_(std::move(bytes)) {}

StageStream::~StageStream() { close(); }

bool StageStream::open(const std::string& path) {
  close();
  open_ = readFileStart(path, bytes_, MaxStageBytes, cut_);
  return open_;
}

void StageStream::close() {
  open_ = false;
  cut_ = false;
  bytes_.clear();
  position_ = 0;
}

bool StageStream::isOpen() const { return open_; }

bool StageStream::read(void* dst, int n) {
  if (n <= 0) return n == 0;
  if (!open_) return false;
  if (bytes_.size() - position_ < static_cast<size_t>(n)) {
    position_ = bytes_.size();
    return false;
  }
  std::memcpy(dst, bytes_.data() + position_, static_cast<size_t>(n));
  position_ += static_cast<size_t>(n);
  return true;
}

// The end of a file read only in part is never reached: reading on past what was read fails.
bool StageStream::atEnd() { return !open_ || (position_ >= bytes_.size() && !cut_); }

void StageStream::write(const void* src, int n) {
  if (n <= 0) return;
  auto* p = static_cast<const std::uint8_t*>(src);
  written_.insert(written_.end(), p, p + n);
}
