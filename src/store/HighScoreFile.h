#pragma once
#include <cstdint>
#include <string>

// The file an older Pimbrook kept its high score in: a whole number as text. The high score no
// longer comes from it (it starts at 10000 at every program start); its score becomes the first
// of the best runs, once (BestRunsFile).
// "12345\n" -> 12345; false for anything else (signs, spaces inside, other text, too large).
bool parseHighScore(const std::string& text, std::int32_t& score);
