#pragma once
#include <vector>

#include "Image.h"

// Items lying on the floor, four frames each (glints, flutter, steam, spin, flicker).
namespace art {

std::vector<Image> paperChips();      // 4
std::vector<Image> shortcakeChips();  // 4 cakes × 4 frames
std::vector<Image> tyakiChips();      // teapot, tea caddy, whisk × 4 frames
std::vector<Image> yunomiChips();     // 4
std::vector<Image> scoreItemChips();  // 4 levels × 4 frames
std::vector<Image> fireBallChips();   // 4

}  // namespace art
