/*
 * Turns the player's settings into "name = value" lines and back. Loading starts from the defaults
 * and lays the file's lines over them, so a setting the file does not name keeps its default. One
 * bad line rejects the whole file, with a message on standard error. Saving writes the complete
 * text again, so comments a player added to the file do not survive it.
 */
#include "program/SettingsFile.h"

#include <charconv>
#include <cstdio>

#include "platform/text/Printable.h"
#include "platform/text/TextLines.h"
#include "program/UserFiles.h"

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

bool KeptSettings::parse(const std::string& text, std::string& error) {
  // Lines are applied to a copy that replaces these settings only when each one was accepted, so a
  // bad third line does not leave the first two in force. When a name comes twice, the later line
  // wins.
  KeptSettings result = *this;
  bool ok = forEachContentLine(text, [&](int lineNo, const std::string&, const std::string& line) {
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    // Split at the first equals sign, so any further one belongs to the value.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected \"name = value\"");
    std::string name = trimmed(line.substr(0, eq));
    std::string value = trimmed(line.substr(eq + 1));
    if (name == "scale") {
      int factor = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), factor);
      // The end test refuses trailing text: "2x" reads as 2 but stops before the x.
      if (ec != std::errc() || end != value.data() + value.size() || factor < 1 || factor > 16)
        return fail("scale must be a whole number from 1 to 16");
      result.scale = factor;
      return true;
    }
    bool* target = name == "fullscreen" ? &result.fullscreen
                   : name == "sound"    ? &result.sound
                   : name == "music"    ? &result.music
                                        : nullptr;
    if (!target)
      return fail("unknown setting \"" + printable(name) + "\" (the settings are scale, fullscreen, sound, music)");
    // The name needs no printable() here, since by now it is one of the known names.
    if (!parseSwitch(value, *target)) return fail(name + " must be on or off");
    return true;
  });
  if (ok) *this = result;
  return ok;
}

std::string KeptSettings::text() const {
  std::string out = "# Pimbrook's settings, written by the game when one changes\n";
  // Scale 0 means that none was chosen. The line is left out then, because parse refuses 0 and
  // would reject the whole file.
  if (scale > 0) out += "scale = " + std::to_string(scale) + "\n";
  out += std::string("fullscreen = ") + switchText(fullscreen) + "\n";
  out += std::string("sound = ") + switchText(sound) + "\n";
  out += std::string("music = ") + switchText(music) + "\n";
  return out;
}

KeptSettings SettingsFile::load() const {
  KeptSettings settings;
  std::string text, why;
  bool absent = false;
  if (!readUserFile(path_, text, MaxFileBytes, absent, why)) {
    std::fprintf(stderr, "pimbrook: %s: %s; using the usual settings\n", path_.c_str(), why.c_str());
    return settings;
  }
  if (!settings.parse(text, why)) {
    std::fprintf(stderr, "pimbrook: %s: %s; using the usual settings\n", path_.c_str(), why.c_str());
    return KeptSettings{};
  }
  return settings;
}

void SettingsFile::keep(const KeptSettings& settings) const {
  if (path_.empty()) return;
  std::string why = writeUserFile(path_, settings.text());
  if (!why.empty()) std::fprintf(stderr, "pimbrook: cannot keep the settings in %s: %s\n", path_.c_str(), why.c_str());
}
