#pragma once
#include <string>

// The font file for one of the game's font names, found through fontconfig: the two Japanese
// Gothic faces the game asks for map to the IPA faces drawn to the same metrics, then to any
// font with Japanese glyphs, then to any monospace font. Empty when nothing is installed.
std::string fontFileFor(const std::string& gameFontName);
// The family fontconfig should look for first, for a name the game uses.
std::string preferredFamily(const std::string& gameFontName);
