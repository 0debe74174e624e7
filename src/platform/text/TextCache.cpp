/*
 * Looks up rendered texts by font, colours and wording, and renders on a miss.
 */
#include "platform/text/TextCache.h"

namespace {
// One FNV-1a step; the product wraps modulo 2^64.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

std::uint64_t hashOf(const std::string& s, std::uint64_t h) {
  for (unsigned char c : s) h = mix(h, c);
  return h;
}

std::uint64_t keyHash(const TFont& font, TColor brush, const std::string& text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  h = hashOf(font.name, h);
  h = mix(h, static_cast<std::uint64_t>(font.height));
  h = mix(h, font.color);
  h = mix(h, brush);
  return hashOf(text, h);
}
}  // namespace

TextCache& textCache() {
  static TextCache cache;
  return cache;
}

const TBitmap* TextCache::find(const TFont& font, TColor brush, const std::string& text) {
  std::uint64_t h = keyHash(font, brush, text);
  for (int i = 0; i < used_; ++i) {
    const Entry& e = entries_[i];
    // The hash rejects most entries cheaply; the full comparison keeps two texts with equal hashes
    // apart.
    if (e.hash == h && e.height == font.height && e.color == font.color && e.brush == brush &&
        e.text == text && e.fontName == font.name)
      return e.picture.get();
  }
  // Once full, slots are reused in the order they were filled, whatever their hits: the 257th text
  // replaces entry 0, the 258th entry 1.
  Entry& slot = used_ < Capacity ? entries_[used_++] : entries_[nextVictim_++ % Capacity];
  slot.hash = h;
  slot.fontName = font.name;
  slot.text = text;
  slot.height = font.height;
  slot.color = font.color;
  slot.brush = brush;
  // This frees the slot's previous picture, so a pointer from an earlier find lasts only until its
  // slot is reused or the cache cleared.
  slot.picture = renderText(font, brush, text);
  return slot.picture.get();
}

void TextCache::clear() {
  for (Entry& e : entries_) e = Entry{};
  used_ = 0;
  nextVictim_ = 0;
}
