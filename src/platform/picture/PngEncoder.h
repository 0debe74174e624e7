#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture/Color.h"

// A PNG encoder: 8-bit RGB (or RGBA, with one colour made fully transparent). Each row takes
// the filter that leaves the smallest residues and the whole is deflated by zlib at its best
// compression: a play screenshot is some tens of kilobytes instead of 650.
std::vector<std::uint8_t> encodePng(const Pixel* pixels, int width, int height,
                                    std::optional<Pixel> transparent = std::nullopt);
