/*
 * Reads a text file of glyph drawings and paints strings with them as scaled squares. Loading
 * fills a map from character to rows of five cells, and drawing advances six cells per glyph, the
 * sixth being the gap. The shadowed and centred forms both end in the plain draw.
 */
#include "PixelFont.h"

#include <sstream>
#include <stdexcept>

#include "TextFile.h"

namespace art {

PixelFont PixelFont::load(const std::string& path) {
  PixelFont font;
  std::istringstream in(readText(path));
  std::vector<std::string>* current = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.rfind("glyph ", 0) == 0 && line.size() == 7) {
      current = &font.glyphs_[line[6]];
      continue;
    }
    // A row needs an open glyph, exactly five characters and a free place among eight; draw relies
    // on that width when it indexes columns 0 to 4.
    if (!current || line.size() != 5 || current->size() >= 8) throw std::runtime_error(path + ": bad glyph row '" + line + "'");
    current->push_back(line);
  }
  return font;
}

int PixelFont::width(const std::string& text, int scale) const {
  int w = 0;
  for (char c : text) w += (c == ' ' ? 4 : 6) * scale;
  // The gap after the last character is dropped: "AB" at scale 2 gives 12 + 12 - 2 = 22.
  return w > 0 ? w - scale : 0;
}

void PixelFont::draw(Image& img, int x, int y, const std::string& text, int scale, Rgb ink) const {
  for (char c : text) {
    auto it = glyphs_.find(c);
    if (c == ' ' || it == glyphs_.end()) {
      x += 4 * scale;
      continue;
    }
    for (std::size_t row = 0; row < it->second.size(); ++row)
      for (int col = 0; col < 5; ++col)
        if (it->second[row][col] == '#') img.rect(x + col * scale, y + static_cast<int>(row) * scale, scale, scale, ink);
    x += 6 * scale;
  }
}

void PixelFont::drawShadowed(Image& img, int x, int y, const std::string& text, int scale, Rgb ink, Rgb shadow) const {
  int off = scale > 2 ? scale / 2 : 1;
  // The shadow goes first so that the ink covers it where they overlap.
  draw(img, x + off, y + off, text, scale, shadow);
  draw(img, x, y, text, scale, ink);
}

void PixelFont::drawCentred(Image& img, int cx, int y, const std::string& text, int scale, Rgb ink, Rgb shadow) const {
  drawShadowed(img, cx - width(text, scale) / 2, y, text, scale, ink, shadow);
}

}  // namespace art
