// The page has no fontconfig: the two Gothic faces come with the page's data, cut down to the
// characters the game draws (scripts/web.sh makes them from the IPA fonts the desktop uses).
#include "platform/text/FontFinder.h"

std::string preferredFamily(const std::string& gameFontName) {
  if (gameFontName == "ＭＳ ゴシック" || gameFontName == "MS Gothic") return "IPAGothic";
  if (gameFontName == "ＭＳ Ｐゴシック" || gameFontName == "MS PGothic") return "IPAPGothic";
  return gameFontName;
}

std::string fontFileFor(const std::string& gameFontName) {
  return preferredFamily(gameFontName) == "IPAPGothic" ? "/fonts/ipagp.ttf" : "/fonts/ipag.ttf";
}
