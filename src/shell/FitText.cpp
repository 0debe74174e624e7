/*
 * Measures, cuts and wraps UTF-8 text for a font where a character is one or two columns wide.
 * Cuts fall only between characters, found by skipping continuation bytes (binary 10xxxxxx).
 */
#include "shell/FitText.h"

namespace {
// Continuation bytes add nothing, so an accented letter of two bytes counts two columns once, for
// its first byte.
int columnsUpTo(const std::string& text, std::size_t end) {
  int columns = 0;
  for (std::size_t i = 0; i < end && i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) columns += 1;
    else if ((c & 0xC0) == 0xC0) columns += 2;  // the first byte of a wider character
  }
  return columns;
}
}  // namespace

int columnsOf(const std::string& text) { return columnsUpTo(text, text.size()); }

std::string shortened(const std::string& text, int columns) {
  if (columnsOf(text) <= columns) return text;
  std::size_t end = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Three columns are kept for the dots: "hello world" cut to 10 gives "hello w...".
    if (columnsUpTo(text, i) > columns - 3) break;
    end = i;
  }
  return text.substr(0, end) + "...";
}

std::vector<std::string> hintLines(const std::vector<std::string>& parts, int columns, int maxLines) {
  std::vector<std::string> lines;
  for (const std::string& part : parts) {
    // A part that does not fit opens a new line. Once maxLines is reached it is joined to the last
    // line anyway, and the final pass cuts that line.
    if (!lines.empty() && columnsOf(lines.back() + "  " + part) <= columns) lines.back() += "  " + part;
    else if (!lines.empty() && static_cast<int>(lines.size()) == maxLines) lines.back() += "  " + part;
    else lines.push_back(part);
  }
  for (std::string& line : lines) line = shortened(line, columns);
  return lines;
}

std::vector<std::string> wrappedLines(const std::string& text, int columns) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    // The longest run from `at` that fits, ended at a character's edge.
    std::size_t end = at;
    int used = 0;
    while (end < text.size()) {
      std::size_t next = end + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      const int width = static_cast<unsigned char>(text[end]) < 0x80 ? 1 : 2;
      // The first character is taken even if it is wider than the line; otherwise the loop would
      // never advance.
      if (used + width > columns && end > at) break;
      used += width;
      end = next;
    }
    if (end < text.size()) {
      // The search includes the character at end, so a word that exactly fills the line stays
      // whole: "hello world" at 5 gives "hello" and "world".
      const std::size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return lines;
}
