#include <string>
#include <string_view>

#include "platform/files/AtomicFile.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/PngEncoder.h"

// Written whole or not at all: a full disk leaves no cut file that viewers take for a picture.
bool TBitmap::saveToPng(const std::string& path, std::string* why) const {
  std::string error = width_ <= 0 || height_ <= 0 ? std::string("the picture is empty") : std::string();
  if (error.empty()) {
    const std::vector<unsigned char> png = encodePng(pixels(), width_, height_);
    error = writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  }
  if (why) *why = error;
  return error.empty();
}
