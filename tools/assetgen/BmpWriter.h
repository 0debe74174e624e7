#pragma once
#include "Bytes.h"
#include "Image.h"

namespace art {

// A Windows bitmap: BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits per pixel, rows bottom-up,
// each row padded to four bytes.
Bytes encodeBmp(const Image& image);

}  // namespace art
