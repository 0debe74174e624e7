/*
 * Reads in sequence from a memory buffer or a stdio file, as memory_ selects, while written bytes
 * gather in a buffer of their own.
 */
#include "StageStream.h"

#include <cstring>
#include <utility>

StageStream::StageStream(std::vector<std::uint8_t> bytes) : memory_(true), bytes_(std::move(bytes)) {}

StageStream::~StageStream() { close(); }

bool StageStream::open(const std::string& path) {
  close();
  memory_ = false;
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void StageStream::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool StageStream::isOpen() const { return memory_ || file_ != nullptr; }

bool StageStream::read(void* dst, int n) {
  // Settled before the casts to size_t, where a negative n would turn huge.
  if (n <= 0) return n == 0;
  if (memory_) {
    // position_ never passes the size, so the subtraction cannot wrap. Asking for 4 bytes with 3
    // left fails and moves to the end.
    if (bytes_.size() - position_ < static_cast<size_t>(n)) {
      position_ = bytes_.size();
      return false;
    }
    std::memcpy(dst, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += static_cast<size_t>(n);
    return true;
  }
  if (!file_) return false;
  return std::fread(dst, 1, static_cast<size_t>(n), file_) == static_cast<size_t>(n);
}

bool StageStream::atEnd() {
  if (memory_) return position_ >= bytes_.size();
  if (!file_) return true;
  // stdio notes the end only after a read fails, so one byte is tried and put back.
  int c = std::fgetc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

void StageStream::write(const void* src, int n) {
  if (n <= 0) return;
  auto* p = static_cast<const std::uint8_t*>(src);
  written_.insert(written_.end(), p, p + n);
}
