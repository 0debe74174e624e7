#pragma once
#include <optional>
#include <string>
#include <vector>

// One "name = value" line a run changed in a kept file; no value takes the name's lines out.
struct LineChange {
  std::string name;
  std::optional<std::string> value;
};

// The file's text with only the changed lines changed: the last content line of each name
// (the one its reader counts) becomes "name = value", a name with no line is added at the
// end, and every other line (comments, lines of other names, lines the reader skips) stays
// as written and where it was.
std::string mergeLines(const std::string& text, const std::vector<LineChange>& changes);
