/*
 * Paints the ground over the whole canvas first, so nothing drawn earlier survives, then two
 * 32-pixel bands (0 to 32, 400 to 432), their silver edge lines and the texts.
 */
#include "shell/ScreenFrame.h"

namespace screenframe {
void draw(TCanvas& c, const std::string& title, const std::string& corner, const std::string& hint) {
  c.brushColor = Ground;
  c.fillRect({0, 0, Width, Height});
  c.brushColor = Band;
  c.fillRect({0, 0, Width, 32});
  c.fillRect({0, 400, Width, Height});
  c.penColor = clSilver;
  c.moveTo(0, 32);
  c.lineTo(Width, 32);
  c.moveTo(0, 399);
  c.lineTo(Width, 399);
  c.font.name = Face;
  c.font.color = clWhite;
  c.font.height = 20;
  c.textOut(16, 6, title);
  if (!corner.empty()) c.textOut(420, 6, corner);
  c.font.height = 16;
  c.textOut(16, 408, hint);
}
}  // namespace screenframe
