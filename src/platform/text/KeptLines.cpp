/*
 * Rewrites chosen "name = value" lines of a text and leaves the others in place. mergeLines splits
 * the text, applies the changes in order to the same list of lines, then joins what was not
 * dropped and puts new names at the end.
 */
#include "platform/text/KeptLines.h"

#include "platform/text/TextLines.h"

namespace {
// The name of a "name = value" line as the readers take it; empty for a blank line, a comment
// or a line with no '='.
std::string nameOf(const std::string& raw) {
  const std::string line = trimmed(raw);
  if (line.empty() || line[0] == '#') return {};
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : trimmed(line.substr(0, eq));
}
}  // namespace

std::string mergeLines(const std::string& text, const std::vector<LineChange>& changes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A final newline does not produce an extra empty line, because start then equals the text's
    // size.
    start = end + 1;
  }
  std::vector<bool> dropped(lines.size(), false);
  std::vector<std::string> added;
  for (const LineChange& change : changes) {
    int last = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!dropped[i] && nameOf(lines[i]) == change.name) {
        // A removal drops each line of that name, while a new value goes only to the last one
        // found.
        if (!change.value) dropped[i] = true;
        last = static_cast<int>(i);
      }
    if (!change.value) continue;
    const std::string line = change.name + " = " + *change.value;
    if (last < 0) {
      added.push_back(line);
      continue;
    }
    std::string& kept = lines[static_cast<std::size_t>(last)];
    // A line that ended in a carriage return keeps it, so CRLF files stay consistent on replaced
    // lines.
    kept = line + (!kept.empty() && kept.back() == '\r' ? "\r" : "");
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!dropped[i]) out += lines[i] + "\n";
  for (const std::string& line : added) out += line + "\n";
  return out;
}
