/*
 * Draws text from a font built into the program as plain text. The first letter looked up makes
 * font() read that text into rows of bits, which are kept for the rest of the run. After that,
 * draw paints one square for each set bit, and the public functions add the shadow and the
 * centring.
 */
#include "shell/Lettering.h"

#include <array>
#include <cstddef>
#include <string_view>

extern const unsigned char screenFontText[];
extern const std::size_t screenFontText_size;

namespace {
// Each glyph's eight rows, a bit per column (bit 4 the leftmost).
struct Font {
  std::array<std::array<unsigned char, 8>, 128> rows{};
  std::array<bool, 128> has{};
};

const Font& font() {
  static const Font parsed = [] {
    Font f;
    const std::string_view text(reinterpret_cast<const char*>(screenFontText), screenFontText_size);
    int current = -1, row = 0;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      // The last line may have no line end; start then passes the size and the loop stops.
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line[0] == ';') continue;
      // At exactly seven characters, the glyph's own character is the last; one outside ASCII sets
      // current to -1, so its rows are skipped.
      if (line.size() == 7 && line.substr(0, 6) == "glyph ") {
        const auto c = static_cast<unsigned char>(line[6]);
        current = c < 128 ? c : -1;
        row = 0;
        if (current >= 0) f.has[static_cast<std::size_t>(current)] = true;
        continue;
      }
      if (current < 0 || line.size() != 5 || row >= 8) continue;
      // The leftmost column is bit 4: "#...#" gives 16 + 1 = 17.
      unsigned char bits = 0;
      for (int col = 0; col < 5; ++col)
        if (line[static_cast<std::size_t>(col)] == '#') bits |= static_cast<unsigned char>(1u << (4 - col));
      f.rows[static_cast<std::size_t>(current)][static_cast<std::size_t>(row++)] = bits;
    }
    return f;
  }();
  return parsed;
}

bool hasGlyph(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c != ' ' && u < 128 && font().has[u];
}

void draw(TCanvas& c, int x, int y, const std::string& text, int scale, TColor ink) {
  c.brushColor = ink;
  for (char ch : text) {
    if (!hasGlyph(ch)) {
      x += 4 * scale;
      continue;
    }
    const auto& rows = font().rows[static_cast<unsigned char>(ch)];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 5; ++col)
        if (rows[static_cast<std::size_t>(row)] & (1u << (4 - col)))
          c.fillRect({x + col * scale, y + row * scale, x + col * scale + scale, y + row * scale + scale});
    // Five columns and a blank one before the next letter.
    x += 6 * scale;
  }
}
}  // namespace

namespace lettering {
int width(const std::string& text, int scale) {
  int w = 0;
  for (char ch : text) w += (ch == ' ' ? 4 : 6) * scale;  // as the generator measures
  // The blank column after the last letter is not counted: "AB" at scale 2 is 24 - 2 = 22.
  return w > 0 ? w - scale : 0;
}

void drawShadowed(TCanvas& c, int x, int y, const std::string& text, int scale, TColor ink, TColor shadow) {
  // One pixel up to scale 3, then half the scale: 4 gives 2. The shadow goes first so that the
  // letters cover it.
  const int off = scale > 2 ? scale / 2 : 1;
  draw(c, x + off, y + off, text, scale, shadow);
  draw(c, x, y, text, scale, ink);
}

void drawCentred(TCanvas& c, int centreX, int y, const std::string& text, int scale, TColor ink, TColor shadow) {
  drawShadowed(c, centreX - width(text, scale) / 2, y, text, scale, ink, shadow);
}
}  // namespace lettering
