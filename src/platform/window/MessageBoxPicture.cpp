/*
 * Lays out and draws a message box once, in the constructor. A first pass measures the text lines
 * and the detail, which fixes the picture's size and the button's place; a second pass draws them
 * at the same steps. Both passes must add the same gaps and heights, or the text would run into
 * the button.
 */
#include "platform/window/MessageBoxPicture.h"

#include <algorithm>
#include <sstream>

#include "platform/text/TextCache.h"

namespace {
constexpr int LineGap = 4;
constexpr int DetailGap = 12;
constexpr int ButtonGap = 20;
constexpr int ButtonWidth = 88, ButtonHeight = 26;
constexpr TColor ButtonFace = 0xE1E1E1;
// Blue is the high byte: D7 blue, 78 green, 00 red.
constexpr TColor ButtonEdge = 0xD77800;  // the default button's blue frame

TFont buttonFont() { return TFont{"ＭＳ Ｐゴシック", 14, clBlack}; }

// Blank lines inside the text are kept; a final '\n' adds none, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The size the text takes; without a usable font, the room its characters would take.
struct Extent {
  int width = 0, height = 0;
};
Extent extentOf(const TFont& font, const std::string& text) {
  if (text.empty()) return {0, font.height};
  if (const TBitmap* pic = textCache().find(font, MessageBoxPicture::Face, text)) return {pic->width(), pic->height()};
  int chars = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes; each is taken as half the
  // font's height wide, so 20 at height 16 give 160.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return {chars * font.height / 2, font.height};
}

// Right and bottom lie just outside the rectangle, hence the - 1.
void frame(TCanvas& c, const TRect& r, TColor color) {
  c.penColor = color;
  c.moveTo(r.left, r.top);
  c.lineTo(r.right - 1, r.top);
  c.lineTo(r.right - 1, r.bottom - 1);
  c.lineTo(r.left, r.bottom - 1);
  c.lineTo(r.left, r.top);
}
}  // namespace

TFont MessageBoxPicture::textFont() { return TFont{"ＭＳ Ｐゴシック", 16, clBlack}; }
TFont MessageBoxPicture::detailFont() { return TFont{"ＭＳ Ｐゴシック", 12, DetailColor}; }

MessageBoxPicture::MessageBoxPicture(const std::string& caption, const std::string& text, const std::string& detail)
    : caption_(caption) {
  const TFont font = textFont(), small = detailFont();
  std::vector<std::string> lines = linesOf(text);
  int width = 0, height = 0;
  std::vector<int> lineHeights;
  for (const std::string& line : lines) {
    Extent e = extentOf(font, line);
    width = std::max(width, e.width);
    lineHeights.push_back(e.height);
    height += e.height + LineGap;
  }
  Extent detailExtent = detail.empty() ? Extent{} : extentOf(small, detail);
  width = std::max(width, detailExtent.width);
  if (!detail.empty()) height += DetailGap + detailExtent.height;
  // Text wider than 952 (1000 less two margins) widens the box no further.
  const int boxWidth = std::clamp(width + 2 * Margin, MinWidth, MaxWidth);
  const int buttonTop = Margin + height + ButtonGap;
  picture_.setSize(boxWidth, buttonTop + ButtonHeight + Margin * 2 / 3);

  TCanvas& c = picture_.canvas();
  c.brushColor = Face;
  c.fillRect(TRect{0, 0, picture_.width(), picture_.height()});
  c.font = font;
  int y = Margin;
  for (size_t i = 0; i < lines.size(); ++i) {
    c.textOut(Margin, y, lines[i]);
    y += lineHeights[i] + LineGap;
  }
  if (!detail.empty()) {
    c.font = small;
    c.textOut(Margin, y + DetailGap, detail);
  }

  const int left = (boxWidth - ButtonWidth) / 2;
  okButton_ = TRect{left, buttonTop, left + ButtonWidth, buttonTop + ButtonHeight};
  c.brushColor = ButtonFace;
  c.fillRect(okButton_);
  frame(c, okButton_, ButtonEdge);
  // A second frame one pixel further in makes the edge two pixels thick.
  frame(c, TRect{okButton_.left + 1, okButton_.top + 1, okButton_.right - 1, okButton_.bottom - 1}, ButtonEdge);
  c.font = buttonFont();
  Extent ok = extentOf(c.font, "OK");
  c.textOut(okButton_.left + (ButtonWidth - ok.width) / 2, okButton_.top + (ButtonHeight - ok.height) / 2, "OK");
}
