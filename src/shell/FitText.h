#pragma once
#include <string>
#include <vector>

// Hints fitted to the room the screens give them, in the gothic font's columns (one for ASCII,
// two for any other character): a long key name never runs off a sign or is cut silently.
int columnsOf(const std::string& text);
// The text cut to `columns` with an ellipsis, at a character's edge; whole when it fits.
std::string shortened(const std::string& text, int columns);
// The parts, two blanks between them, on as few lines as hold them, at most `maxLines`; what
// does not fit the last line is cut with an ellipsis.
std::vector<std::string> hintLines(const std::vector<std::string>& parts, int columns, int maxLines);
// The text word-wrapped to lines of at most `columns`, cut at a character's edge where one word
// is longer than a line; blanks at the wraps are dropped.
std::vector<std::string> wrappedLines(const std::string& text, int columns);
