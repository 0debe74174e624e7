/*
 * Asks for the first twelve bytes of a file and answers with a reason in words when they cannot be
 * read or do not name a soundfont, or with an empty string when they do.
 */
#include "platform/sound/SoundfontFile.h"

#include <cstring>
#include <vector>

#include "platform/files/FileBytes.h"

std::string soundfontFileProblem(const std::string& path) {
  constexpr std::size_t HeaderBytes = 12;  // "RIFF", the size, the form
  std::vector<unsigned char> start;
  bool cut = false;
  std::string why;
  if (!readFileStart(path, start, HeaderBytes, cut, &why)) return why;
  const auto form = [&](const char* name) { return std::memcmp(start.data() + 8, name, 4) == 0; };
  // The length is tested first, so the comparisons, `form` at offset 8 included, never reach past
  // the end of a shorter file.
  if (start.size() < HeaderBytes || std::memcmp(start.data(), "RIFF", 4) != 0 || !(form("sfbk") || form("DLS ")))
    return "it is not a soundfont (a SoundFont 2 .sf2 file)";
  return {};
}
