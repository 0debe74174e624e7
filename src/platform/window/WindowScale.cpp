#include "platform/window/WindowScale.h"

namespace {
// Leave room around the window and for the title bar the window manager adds.
constexpr int TitleBar = 40;
constexpr int MarginPercent = 90;
}  // namespace

int fittingScale(int width, int height, int usableW, int usableH) {
  if (width <= 0 || height <= 0) return 1;
  int availW = usableW * MarginPercent / 100;
  int availH = usableH * MarginPercent / 100 - TitleBar;
  int scale = 1;
  while (width * (scale + 1) <= availW && height * (scale + 1) <= availH) ++scale;
  return scale;
}

int nextScale(int current, int largest) {
  if (largest < 1) largest = 1;
  if (current < 1 || current >= largest) return 1;
  return current + 1;
}
