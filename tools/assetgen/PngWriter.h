#pragma once
#include "Bytes.h"
#include "Image.h"

namespace art {

// An RGB PNG (the platform encoder: zlib, a filter per row) for review pictures and icons.
// With transparentMagenta the picture is written as RGBA and magenta becomes fully transparent.
Bytes encodePng(const Image& image, bool transparentMagenta = false);

}  // namespace art
