#pragma once
#include <string>

#include "platform/picture/Bitmap.h"

// The title's own lettering: the 5 × 8 pixel font the data's pictures are lettered with (built
// into the program from assets/art/font.txt), drawn at a whole-pixel scale with a shadow one
// step down and right, as the data generator draws it. So a line drawn here over the title
// picture gives the very pixels the generator would have baked into it. A character the font
// lacks is drawn as a space.
namespace lettering {
int width(const std::string& text, int scale);
void drawShadowed(TCanvas& c, int x, int y, const std::string& text, int scale, TColor ink, TColor shadow);
void drawCentred(TCanvas& c, int centreX, int y, const std::string& text, int scale, TColor ink, TColor shadow);
}  // namespace lettering
