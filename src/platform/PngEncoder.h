#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Color.h"

// A small PNG encoder: 8-bit RGB (or RGBA, with one colour made fully transparent), no
// filtering, stored (uncompressed) deflate blocks. The files are larger than they need be, but
// screenshots and review pictures are rare and this needs no library.
std::vector<std::uint8_t> encodePng(const Pixel* pixels, int width, int height,
                                    std::optional<Pixel> transparent = std::nullopt);
