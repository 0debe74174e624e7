#pragma once
#include <string>

#include "platform/picture/Bitmap.h"

// A picture control on the form: a picture of its own, shown or hidden.
class TImage {
 public:
  // The window and screenshots copy the picture shown: only what was drawn since, by its log.
  TImage() { Picture.keepChangeLog(); }
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  void setBounds(int left, int top, int width, int height);
  // Loads a bitmap file given by its game name; throws PlatformError when it cannot.
  void loadPicture(const std::string& gameName);
  TCanvas& canvas() { return Picture.canvas(); }

  TBitmap Picture;
  bool Visible = true;
  bool Enabled = false;  // the game's pictures take no mouse input
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
