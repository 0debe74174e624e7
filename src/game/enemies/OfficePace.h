#pragma once
#include "game/world/Geometry.h"

// Element i of the eleven-tick walk shared by the office worker and the ghost: mostly (3, 2),
// a little more down on ticks 4 and 8, less on the last. Each class keeps its own copy.
inline StepTable officePaceStep(int i) {
  if (i == 3 || i == 7) return StepTable(3, 3);
  if (i == 10) return StepTable(2, 2);
  return StepTable(3, 2);
}
