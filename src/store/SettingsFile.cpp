/*
 * Turns the settings into "name = value" lines and back, and writes to the kept file only when one
 * has changed. load() reads the file over the usual values and remembers the result in last_.
 * keep() compares against last_, so load() should come first, or the comparison is made with the
 * usual values. The names that differ collect in changed_, and their lines are merged into the
 * file's text, so lines this run did not touch survive.
 */
#include "store/SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/text/KeptLines.h"
#include "platform/text/Printable.h"
#include "platform/text/TextLines.h"

namespace {
constexpr std::size_t MaxFileBytes = 64 * 1024;

// Only the exact words count, and out stays untouched for others, so a bad line leaves the setting
// as it was.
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
      // Returns true as the good lines do: a bad line adds a problem, and the lines after it still
      // count.
      problems.push_back("line " + std::to_string(lineNo) + ": " + why + "; line skipped");
      return true;
    };
    // Split at the first '=', so a value may hold more of them: "player = a=b" names the player
    // a=b.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected \"name = value\"");
    std::string name = trimmed(line.substr(0, eq));
    std::string value = trimmed(line.substr(eq + 1));
    auto whole = [&](int low, int high, int& out) {
      int n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The number must use up the value and lie in range before out is written. For scale, "2x",
      // "17" and "99999999999" all fail, and the earlier scale stays.
      if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high)
        return fail(name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
      out = n;
      return true;
    };
    if (name == "scale") return whole(1, 16, result.scale);
    if (name == "player") {
      // The limit counts bytes, so an é in UTF-8 takes two of them. A name that printable() would
      // alter is refused, not changed.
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
    // Names left at this point are switches or unknown.
    if (!target)
      return fail("unknown setting \"" + printable(name) +
                  "\" (the settings are scale, fullscreen, sound, music, sound-volume, music-volume, backdrop, "
                  "pause-on-focus-loss, player)");
    if (!parseSwitch(value, *target)) return fail(name + " must be on or off");
    return true;
  });
  return problems;
}

// Read back by parse() over default settings, this gives the same values, as long as each is one
// parse() accepts: what is left out stands at its default.
std::string KeptSettings::text() const {
  std::string out = "# Pimbrook's settings, written by the game when one changes\n";
  // A scale of 0 gets no line, because parse() takes only 1 to 16 and would report it.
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
// keep() looks for changes under these names only, so a new setting must be listed here, besides
// parse(), text() and valueOf(), or its change goes unnoticed.
const char* const SettingNames[] = {"scale",        "fullscreen",   "sound",    "music",
                                    "sound-volume", "music-volume", "backdrop", "pause-on-focus-loss",
                                    "player"};

// A setting's value as its line writes it; none for a scale of 0 ("the largest that fits") or
// an empty player (the account's name).
std::optional<std::string> valueOf(const KeptSettings& s, const std::string& name) {
  if (name == "player") return s.player.empty() ? std::nullopt : std::optional(s.player);
  if (name == "scale") return s.scale > 0 ? std::optional(std::to_string(s.scale)) : std::nullopt;
  if (name == "sound-volume") return std::to_string(s.soundVolume);
  if (name == "music-volume") return std::to_string(s.musicVolume);
  // A name with no test of its own ends at pauseOnFocusLoss, so a new setting needs its own case
  // before that.
  const bool on = name == "fullscreen" ? s.fullscreen : name == "sound" ? s.sound : name == "music" ? s.music
                  : name == "backdrop" ? s.backdrop : s.pauseOnFocusLoss;
  return std::string(switchText(on));
}
}  // namespace

SettingsFile::SettingsFile(std::string path) : file_(std::move(path), MaxFileBytes, "the settings") {}

KeptSettings SettingsFile::load() {
  changed_.clear();  // what this run changes is counted from the file as read now
  KeptSettings settings;
  std::string text, why;
  if (file_.load(text, why) == KeptFile::Read::Refused) {
    std::fprintf(stderr, "pimbrook: %s: %s; using the usual settings\n", file_.path().c_str(), why.c_str());
    // Stored in last_ like the good result below, so keep() compares with the settings the caller
    // was really given.
    return last_ = settings;
  }
  const std::vector<std::string> problems = settings.parse(text);
  // One problem fits on the line with the path; several get a heading and a line each.
  if (problems.size() == 1) {
    std::fprintf(stderr, "pimbrook: %s: %s\n", file_.path().c_str(), problems[0].c_str());
  } else if (!problems.empty()) {
    std::fprintf(stderr, "pimbrook: %s: %zu problems:\n", file_.path().c_str(), problems.size());
    for (const std::string& problem : problems) std::fprintf(stderr, "  %s\n", problem.c_str());
  }
  return last_ = settings;
}

void SettingsFile::keep(const KeptSettings& settings) {
  bool any = false;
  for (const char* name : SettingNames) {
    // Compared as the values their lines would hold, so going from scale 2 to 0 is a change from
    // "2" to none.
    if (valueOf(last_, name) == valueOf(settings, name)) continue;
    any = true;
    // Names stay in changed_ between calls, each held once.
    if (std::find(changed_.begin(), changed_.end(), name) == changed_.end()) changed_.push_back(name);
  }
  if (!any) return;
  last_ = settings;
  // Every setting this run changed, as it is now (one turned back is this run's too).
  std::vector<LineChange> mine;
  // If music is turned off in one call and scale set to 3 in the next, the second call sends both
  // lines. A change whose write failed is thus sent again with the next change.
  for (const std::string& name : changed_) mine.push_back({name, valueOf(settings, name)});
  file_.keep([&](const std::string& text, bool fresh) { return fresh ? settings.text() : mergeLines(text, mine); });
}
