/*
 * Draws text into bitmaps with SDL_ttf. textOut asks the cache for a picture, and the cache calls
 * renderText when it has none. renderText gets an open font from fontFor, renders and converts the
 * pixels, and falls back to plainBox if a step fails, so the caller still gets a picture of
 * plausible size.
 */
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/picture/Bitmap.h"
#include "platform/text/FontFinder.h"
#include "platform/text/TextCache.h"

namespace {
bool ttfReady() {
  // The static runs its initialiser once, so a failed start is reported once and not tried again.
  static bool ready = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    std::fprintf(stderr, "pimbrook: text drawing is off (%s)\n", TTF_GetError());
    return false;
  }();
  return ready;
}

// Open fonts by (name, height), closed at exit so leak checkers see a clean end.
struct OpenFonts {
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  ~OpenFonts() {
    // Fonts must be closed before TTF_Quit; null entries stand for fonts that could not be opened.
    for (auto& entry : fonts)
      if (entry.second) TTF_CloseFont(entry.second);
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
  }
};

// The game's heights are the height of the text cell (ascent plus descent), not the em size:
// open once at the em size, then correct by the font's own proportions.
TTF_Font* fontFor(const std::string& name, int height) {
  static OpenFonts openFonts;
  auto& open = openFonts.fonts;
  auto key = std::make_pair(name, height);
  auto it = open.find(key);
  if (it != open.end()) return it->second;
  TTF_Font* font = nullptr;
  std::string file = fontFileFor(name);
  if (!file.empty() && height > 0 && ttfReady()) {
    font = TTF_OpenFont(file.c_str(), height);
    int cell = font ? TTF_FontHeight(font) : 0;
    if (font && cell > 0 && cell != height) {
      // Scales the size by wanted over measured height, rounded to nearest: height 16 with a cell
      // of 18 gives (256 + 9) / 18 = 14.
      int size = std::max(1, (height * height + cell / 2) / cell);
      // The first font is closed only once the second is open, so a failure here still leaves a
      // usable one.
      if (TTF_Font* better = TTF_OpenFont(file.c_str(), size)) {
        TTF_CloseFont(font);
        font = better;
      }
    }
  }
  if (!font) {
    static bool told = false;
    if (!told) std::fprintf(stderr, "pimbrook: no usable font for \"%s\"; the texts are left out\n", name.c_str());
    told = true;
  }
  // A null result is remembered as well, which spares later draws the search and the open.
  open.emplace(key, font);
  return font;
}

SDL_Color sdlColor(TColor c) {
  // TColor holds red in its lowest byte, so 0x0000FF becomes pure red.
  return SDL_Color{static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                   static_cast<Uint8>((c >> 16) & 0xFF), 255};
}

// Without a font the text still takes its room: a box the size of its cells.
std::unique_ptr<TBitmap> plainBox(const TFont& font, TColor brush, const std::string& text) {
  int chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  int h = std::max(font.height, 1);
  auto pic = std::make_unique<TBitmap>(std::max(1, chars * (h / 2)), h);
  pic->canvas().brushColor = brush;
  pic->canvas().fillRect(TRect{0, 0, pic->width(), pic->height()});
  return pic;
}
}  // namespace

std::unique_ptr<TBitmap> renderText(const TFont& font, TColor brush, const std::string& text) {
  if (text.empty()) return std::make_unique<TBitmap>(0, 0);
  TTF_Font* f = fontFor(font.name, font.height);
  if (!f) return plainBox(font, brush, text);
  SDL_Surface* shaded = TTF_RenderUTF8_Shaded(f, text.c_str(), sdlColor(font.color), sdlColor(brush));
  if (!shaded) return plainBox(font, brush, text);
  // Shaded rendering yields 8-bit palette pixels; the conversion makes them 32-bit values that can
  // be read directly.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(shaded);
  if (!rgb) return plainBox(font, brush, text);
  auto pic = std::make_unique<TBitmap>(rgb->w, rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    // Rows are stepped by pitch in bytes, as a surface may pad them beyond its width.
    auto row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) pic->setPixel(x, y, row[x] & 0xFFFFFF);
  }
  SDL_FreeSurface(rgb);
  return pic;
}

void TCanvas::textOut(int x, int y, const std::string& text) {
  if (const TBitmap* pic = textCache().find(font, brushColor, text)) draw(x, y, *pic);
}
