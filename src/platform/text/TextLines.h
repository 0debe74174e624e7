#pragma once
#include <sstream>
#include <string>

// Small readers for the line-based files players write (key timelines, key maps).

inline std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Every line that is neither blank nor a '#' comment, trimmed: `handle` gets the line number,
// the line as written and the trimmed line, and returns false to stop (the result then).
template <class Handle>
bool forEachContentLine(const std::string& text, Handle&& handle) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    if (!handle(lineNo, raw, line)) return false;
  }
  return true;
}
