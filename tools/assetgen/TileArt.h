#pragma once
#include <vector>

#include "Image.h"

// Floor and obstacle chips. Obstacles 0..15 are office walls chosen by which neighbours are
// walls too (bit 1 north, 2 east, 4 south, 8 west); 16..47 are the furniture listed in
// assets/stages/README.md.
namespace art {

std::vector<Image> floorChips();     // 8
std::vector<Image> obstacleChips();  // 48

}  // namespace art
