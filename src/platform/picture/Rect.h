#pragma once

// A rectangle of pixels: left and top inside, right and bottom just outside.
struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
};
