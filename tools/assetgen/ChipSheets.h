#pragma once
#include <string>
#include <vector>

#include "Image.h"

// The two chip sheets, laid out exactly where the image manager cuts its sixteen lists, and a
// labelled, enlarged contact sheet of all lists for reviewing the art.
namespace art {

class PixelFont;

struct ChipList {
  int list;          // image-list number 0..15
  std::string name;  // class name
  int sheet;         // 1 or 2
  int firstRow;      // first chip row on its sheet
  std::vector<Image> chips;
};

// Draws every list; `castFile` is assets/art/cast.txt.
std::vector<ChipList> buildChipLists(const std::string& castFile);

Image composeSheet(const std::vector<ChipList>& lists, int sheet);  // 512 × 768 or 512 × 672
Image contactSheet(const std::vector<ChipList>& lists, const PixelFont& font);

}  // namespace art
