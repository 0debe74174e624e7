/*
 * Turns a font name into a font file path through a chain of fontconfig queries and remembers each
 * answer. fontFileFor stops at the first query that yields a path. Each query builds a pattern and
 * passes it to bestMatch with its own test, because fontconfig offers the nearest font it has even
 * when that is not the one asked for.
 */
#include "platform/text/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <strings.h>

namespace {
bool familyMatches(FcPattern* font, const std::string& family) {
  FcChar8* value = nullptr;
  // A font can carry several family names, for instance one per language, so each is compared
  // until the index runs out.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
  return false;
}

bool supportsLang(FcPattern* font, const char* lang) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
  // Only an exact language match counts; fontconfig's answer for the same language in another
  // territory is refused.
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual;
}

std::string fileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(file);
}

// Matches `pattern`; `accept` decides whether the best match is good enough.
template <typename Accept>
std::string bestMatch(FcPattern* pattern, Accept accept) {
  std::string path;
  // Both substitutions have to run before FcFontMatch, which expects a pattern completed by them.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  if (font) {
    // fileOf copies the path into a string, since fontconfig's own text goes away with the font
    // pattern destroyed next.
    if (accept(font)) path = fileOf(font);
    FcPatternDestroy(font);
  }
  // The pattern is released here on each path, so callers hand it over and must not use it
  // afterwards.
  FcPatternDestroy(pattern);
  return path;
}

std::string byFamily(const std::string& family) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  return bestMatch(p, [&](FcPattern* f) { return familyMatches(f, family); });
}

std::string byLang(const char* lang, bool mono) {
  FcPattern* p = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddLangSet(p, FC_LANG, langs);
  FcLangSetDestroy(langs);
  // Spacing only steers the ranking; the test below looks at the language alone.
  if (mono) FcPatternAddInteger(p, FC_SPACING, FC_MONO);
  return bestMatch(p, [&](FcPattern* f) { return supportsLang(f, lang); });
}

std::string anyMonospace() {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
  return bestMatch(p, [](FcPattern*) { return true; });
}
}  // namespace

std::string preferredFamily(const std::string& gameFontName) {
  if (gameFontName == "ＭＳ ゴシック" || gameFontName == "MS Gothic") return "IPAGothic";
  if (gameFontName == "ＭＳ Ｐゴシック" || gameFontName == "MS PGothic") return "IPAPGothic";
  return gameFontName;
}

namespace {
// Fontconfig is started on the first look-up and released at exit.
struct FontconfigSession {
  bool started = FcInit() == FcTrue;
  ~FontconfigSession() {
    if (started) FcFini();
  }
};
}  // namespace

std::string fontFileFor(const std::string& gameFontName) {
  static std::map<std::string, std::string> found;
  auto it = found.find(gameFontName);
  if (it != found.end()) return it->second;
  static FontconfigSession session;
  std::string path;
  if (session.started) {
    path = byFamily(preferredFamily(gameFontName));
    if (path.empty()) path = byLang("ja", true);
    if (path.empty()) path = byLang("ja", false);
    if (path.empty()) path = anyMonospace();
  }
  // An empty path is stored too, so a name without a font is not searched for again.
  found.emplace(gameFontName, path);
  return path;
}
