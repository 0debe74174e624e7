#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/picture/Bitmap.h"

// Rendered texts kept for reuse: the play tick draws the same few words every 50 ms, and a
// cache hit allocates nothing. Bounded; the oldest entry makes room.
class TextCache {
 public:
  static constexpr int Capacity = 256;
  // The picture of `text` in the given font on a box of `brush`; null when no font could be
  // loaded at all.
  const TBitmap* find(const TFont& font, TColor brush, const std::string& text);
  int size() const { return used_; }
  void clear();

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::string fontName, text;
    int height = 0;
    TColor color = 0, brush = 0;
    std::unique_ptr<TBitmap> picture;
  };
  std::array<Entry, Capacity> entries_;
  int used_ = 0;
  int nextVictim_ = 0;
};

TextCache& textCache();
// Renders one text without the cache (the cache calls this on a miss).
std::unique_ptr<TBitmap> renderText(const TFont& font, TColor brush, const std::string& text);
