#include "store/SettingsFile.h"

#include <charconv>
#include <cstdio>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderLock.h"
#include "platform/text/Printable.h"
#include "platform/text/TextLines.h"
#include "store/UserFiles.h"

namespace {
constexpr std::size_t MaxFileBytes = 64 * 1024;

bool parseSwitch(const std::string& value, bool& out) {
  if (value == "on") out = true;
  else if (value == "off") out = false;
  else return false;
  return true;
}

const char* switchText(bool on) { return on ? "on" : "off"; }
}  // namespace

std::vector<std::string> KeptSettings::parse(const std::string& text) {
  std::vector<std::string> problems;
  KeptSettings& result = *this;
  forEachContentLine(text, [&](int lineNo, const std::string&, const std::string& line) {
    auto fail = [&](const std::string& why) {
      problems.push_back("line " + std::to_string(lineNo) + ": " + why + "; line skipped");
      return true;
    };
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected \"name = value\"");
    std::string name = trimmed(line.substr(0, eq));
    std::string value = trimmed(line.substr(eq + 1));
    auto whole = [&](int low, int high, int& out) {
      int n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high)
        return fail(name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
      out = n;
      return true;
    };
    if (name == "scale") return whole(1, 16, result.scale);
    if (name == "player") {
      if (value.size() > MaxPlayerBytes || value.find_first_of("\t\r") != std::string::npos || printable(value) != value)
        return fail("player must be a name of at most " + std::to_string(MaxPlayerBytes) + " plain characters");
      result.player = value;
      return true;
    }
    if (name == "sound-volume") return whole(0, MaxVolume, result.soundVolume);
    if (name == "music-volume") return whole(0, MaxVolume, result.musicVolume);
    bool* target = name == "fullscreen"            ? &result.fullscreen
                   : name == "sound"               ? &result.sound
                   : name == "music"               ? &result.music
                   : name == "backdrop"            ? &result.backdrop
                   : name == "pause-on-focus-loss" ? &result.pauseOnFocusLoss
                                                   : nullptr;
    if (!target)
      return fail("unknown setting \"" + printable(name) +
                  "\" (the settings are scale, fullscreen, sound, music, sound-volume, music-volume, backdrop, "
                  "pause-on-focus-loss, player)");
    if (!parseSwitch(value, *target)) return fail(name + " must be on or off");
    return true;
  });
  return problems;
}

std::string KeptSettings::text() const {
  std::string out = "# Pimbrook's settings, written by the game when one changes\n";
  if (scale > 0) out += "scale = " + std::to_string(scale) + "\n";
  out += std::string("fullscreen = ") + switchText(fullscreen) + "\n";
  out += std::string("sound = ") + switchText(sound) + "\n";
  out += std::string("music = ") + switchText(music) + "\n";
  // The later settings only when they differ from the usual, so a file stays as short as it was.
  if (soundVolume != MaxVolume) out += "sound-volume = " + std::to_string(soundVolume) + "\n";
  if (musicVolume != MaxVolume) out += "music-volume = " + std::to_string(musicVolume) + "\n";
  if (!backdrop) out += "backdrop = off\n";
  if (pauseOnFocusLoss) out += "pause-on-focus-loss = on\n";
  if (!player.empty()) out += "player = " + player + "\n";
  return out;
}

namespace {
// The file's text; false with the reason when the reader refuses it (no file is no refusal).
bool readSettings(const std::string& path, std::string& text, std::string& why) {
  bool absent = false;
  return readUserFile(path, text, MaxFileBytes, absent, why);
}
}  // namespace

KeptSettings SettingsFile::load() {
  KeptSettings settings;
  std::string text, why;
  if (!readSettings(path_, text, why)) {
    refused_ = true;
    std::fprintf(stderr, "pimbrook: %s: %s; using the usual settings\n", path_.c_str(), why.c_str());
    return settings;
  }
  const std::vector<std::string> problems = settings.parse(text);
  if (problems.size() == 1) {
    std::fprintf(stderr, "pimbrook: %s: %s\n", path_.c_str(), problems[0].c_str());
  } else if (!problems.empty()) {
    std::fprintf(stderr, "pimbrook: %s: %zu problems:\n", path_.c_str(), problems.size());
    for (const std::string& problem : problems) std::fprintf(stderr, "  %s\n", problem.c_str());
  }
  return settings;
}

void SettingsFile::keep(const KeptSettings& settings) {
  if (path_.empty()) return;
  auto cannot = [&](const std::string& why) {
    std::fprintf(stderr, "pimbrook: cannot keep the settings in %s: %s\n", path_.c_str(), why.c_str());
  };
  std::string why = refused_ ? "it was not read at start" : "";
  if (!refused_) {
    if (std::string folder = makeUserFolder(path_); !folder.empty()) return cannot(folder);
    FolderLock lock(userFolderOf(path_));
    std::string text;
    if (!readSettings(path_, text, why)) {
      refused_ = true;
    } else {
      if (std::string failed = writeFileAtomically(path_, settings.text()); !failed.empty()) cannot(failed);
      return;
    }
  }
  if (saidRefused_) return;
  saidRefused_ = true;
  std::fprintf(stderr, "pimbrook: %s is left as it is (%s); the settings are kept for this run only\n",
               path_.c_str(), why.c_str());
}
