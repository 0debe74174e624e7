/*
 * Passes an Image's raster to the platform PNG encoder, with magenta as optional colour key.
 */
#include "PngWriter.h"

#include "platform/picture/PngEncoder.h"

namespace art {

Bytes encodePng(const Image& img, bool transparentMagenta) {
  // The leading :: is needed because this function's own name hides the global encoder inside art.
  return ::encodePng(img.pixels().data(), img.width(), img.height(),
                     transparentMagenta ? std::optional<Pixel>(kMagenta) : std::nullopt);
}

}  // namespace art
