#pragma once
#include <map>
#include <string>
#include <vector>

#include "Image.h"

// The screens' lettering: 5 × 8 glyphs (one descender row) read from assets/art/font.txt,
// drawn at any whole-pixel scale.
namespace art {

class PixelFont {
 public:
  static PixelFont load(const std::string& path);

  int width(const std::string& text, int scale) const;
  int height(int scale) const { return 8 * scale; }
  void draw(Image& img, int x, int y, const std::string& text, int scale, Rgb ink) const;
  // Ink with a darker copy one scale step down-right, for lettering over busy pictures.
  void drawShadowed(Image& img, int x, int y, const std::string& text, int scale, Rgb ink, Rgb shadow) const;
  void drawCentred(Image& img, int centreX, int y, const std::string& text, int scale, Rgb ink, Rgb shadow) const;

 private:
  std::map<char, std::vector<std::string>> glyphs_;
};

}  // namespace art
