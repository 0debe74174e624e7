#include "platform/sound/SoundfontSearch.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Relative to the sounds folder. The files are those of timgm6mb-soundfont, fluid-soundfont-gm,
// fluidr3mono-gm-soundfont and musescore-general-soundfont(-small); MuseScore_General.sf3 is
// an alternative of its own that the MuseScore fonts register.
constexpr const char* Fonts[] = {
    "sf2/default-GM.sf2",          "sf3/default-GM.sf3",         "sf2/TimGM6mb.sf2",
    "sf2/FluidR3_GM.sf2",          "sf3/MuseScore_General.sf3",  "sf3/MuseScore_General_Lite.sf3",
    "sf3/FluidR3Mono_GM.sf3",
};
}  // namespace

std::vector<std::string> debianSoundfonts(const std::string& soundsFolder) {
  std::vector<std::string> paths;
  for (const char* font : Fonts) paths.push_back(soundsFolder + "/" + font);
  return paths;
}

std::string firstInstalledSoundfont(const std::string& soundsFolder) {
  for (const std::string& font : debianSoundfonts(soundsFolder))
    if (whyUnreadable(font).empty()) return font;
  return {};
}

std::string whyUnreadable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a file";
  if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  return {};
}
