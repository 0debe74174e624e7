#include "platform/input/KeyMap.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/files/KeptFile.h"
#include "platform/input/ScreenKeys.h"
#include "platform/files/XdgFolders.h"
#include "platform/text/KeptLines.h"
#include "platform/text/Printable.h"
#include "platform/text/TextLines.h"

KeyMap KeyMap::defaults() {
  KeyMap m;
  auto set = [&m](Key k, std::initializer_list<int> scancodes) {
    size_t i = 0;
    for (int c : scancodes) m.codes[static_cast<size_t>(k)][i++] = c;
  };
  set(Key::Escape, {SDL_SCANCODE_ESCAPE});
  set(Key::F9, {SDL_SCANCODE_F9});
  set(Key::Z, {SDL_SCANCODE_Z});
  set(Key::Space, {SDL_SCANCODE_SPACE});
  set(Key::Left, {SDL_SCANCODE_LEFT});
  set(Key::Right, {SDL_SCANCODE_RIGHT});
  set(Key::Up, {SDL_SCANCODE_UP});
  set(Key::X, {SDL_SCANCODE_X});
  set(Key::Down, {SDL_SCANCODE_DOWN});
  set(Key::Shift, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT});
  set(Key::P, {SDL_SCANCODE_P, SDL_SCANCODE_PAUSE});
  set(Key::F1, {SDL_SCANCODE_F1});
  set(Key::Return, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER});
  set(Key::Tab, {SDL_SCANCODE_TAB});
  set(Key::Backspace, {SDL_SCANCODE_BACKSPACE});
  set(Key::PageUp, {SDL_SCANCODE_PAGEUP});
  set(Key::PageDown, {SDL_SCANCODE_PAGEDOWN});
  set(Key::F2, {SDL_SCANCODE_F2});
  return m;
}

bool KeyMap::holds(Key key, int scancode) const {
  for (int c : codes[static_cast<size_t>(key)])
    if (c != 0 && c == scancode) return true;
  return false;
}

namespace {
// The value of a line whose action has no key (the options took its last one for another).
const char* const NoKeys = "none";

// The keyboard keys of one line "Key = A, B": false with the reason when they do not read.
bool parseCodes(const std::string& list, std::array<int, KeyMap::PerKey>& codes, std::string& why) {
  codes = {};
  if (SDL_strcasecmp(trimmed(list).c_str(), NoKeys) == 0) return true;  // the action has no key
  int count = 0;
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string keyName = trimmed(list.substr(start, comma - start));
    start = comma + 1;
    if (keyName.empty() && count == 0 && start > list.size()) break;  // nothing at all
    // SDL reads the name up to a NUL: "A\0junk" would pass for A.
    SDL_Scancode code = keyName.find('\0') == std::string::npos ? SDL_GetScancodeFromName(keyName.c_str())
                                                                 : SDL_SCANCODE_UNKNOWN;
    if (keyName.empty() || code == SDL_SCANCODE_UNKNOWN) {
      why = "unknown key \"" + printable(keyName) + "\"";
      return false;
    }
    if (count == KeyMap::PerKey) {
      why = "more than four keys";
      return false;
    }
    codes[static_cast<size_t>(count++)] = code;
  }
  if (count == 0) {
    why = "no keys given";
    return false;
  }
  return true;
}

std::string lineName(int lineNo) { return "line " + std::to_string(lineNo); }
}  // namespace

std::vector<std::string> KeyMap::parse(const std::string& text) {
  std::vector<std::string> problems;
  std::array<int, static_cast<size_t>(Key::Count)> setOn{};  // the line that set each key, 0: none
  forEachContentLine(text, [&](int lineNo, const std::string&, const std::string& line) {
    auto skip = [&](const std::string& why) {
      problems.push_back(lineName(lineNo) + ": " + why + "; line skipped");
      return true;
    };
    size_t eq = line.find('=');
    if (eq == std::string::npos) return skip("expected \"Key = keys\"");
    Key key;
    std::string name = trimmed(line.substr(0, eq));
    if (!keyFromName(name, key)) {
      std::string known;
      for (unsigned k = 0; k < static_cast<unsigned>(Key::Count); ++k) known += std::string(known.empty() ? "" : " ") + keyName(static_cast<Key>(k));
      return skip("unknown game key \"" + printable(name) + "\" (the game's keys: " + known + ")");
    }
    std::array<int, PerKey> codesFor{};
    std::string why;
    if (!parseCodes(line.substr(eq + 1), codesFor, why)) return skip(why);
    // The screens' own keys (F1, Tab, Return, F10 ...) never act in play: a line giving one
    // to an action of play is refused as the options refuse it, and the action keeps its key.
    if (key < FirstScreenKey)
      for (int code : codesFor)
        if (std::string use = code ? screenUseOf(code, key == Key::F9) : ""; !use.empty())
          return skip(std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(code))) + " " + use +
                      ": no key of play can be it");
    int& earlier = setOn[static_cast<size_t>(key)];
    if (earlier)
      problems.push_back(lineName(lineNo) + ": " + name + " is given again (first on " + lineName(earlier) +
                         "); this line counts");
    earlier = lineNo;
    codes[static_cast<size_t>(key)] = codesFor;
    return true;
  });
  // A keyboard key held for two game keys presses both; say so for every pair the file made.
  // Only the keys of play are compared: the screens' own are never read in play.
  const size_t playKeys = static_cast<size_t>(FirstScreenKey);
  for (size_t a = 0; a < playKeys; ++a)
    for (size_t b = a + 1; b < playKeys; ++b) {
      if (!setOn[a] && !setOn[b]) continue;
      for (int code : codes[a]) {
        if (code == 0 || !holds(static_cast<Key>(b), code)) continue;
        auto where = [&](size_t k) { return setOn[k] ? lineName(setOn[k]) : std::string("the usual keys"); };
        const Key named = static_cast<Key>(setOn[b] ? b : a), other = static_cast<Key>(setOn[b] ? a : b);
        problems.push_back(lineName(setOn[static_cast<size_t>(named)]) + ": " +
                           SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) + " also stands for " +
                           keyName(other) + " (" + where(static_cast<size_t>(other)) + "); it presses both");
      }
    }
  return problems;
}

std::string userKeyMapPath() {
  const std::string config = xdgBaseFolder("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string() : config + "/pimbrook/keys.conf";
}

namespace {
// A few lines of text; anything much larger is not a key map.
constexpr std::size_t MaxKeyMapBytes = 64u << 10;

// The player's keys.conf as this run knows it: read once, then kept key by key.
struct UserKeyFile {
  KeptFile file{userKeyMapPath(), MaxKeyMapBytes, "the keys"};
  KeyMap last = KeyMap::defaults();  // as read at start, then as last kept
  std::vector<std::size_t> changed;  // the game keys this run changed
  bool loaded = false;
};

UserKeyFile& userKeyFile() {
  static UserKeyFile file;
  return file;
}

// The keyboard keys of one game key as its keys.conf line writes them; none when it has none.
std::optional<std::string> namesOf(const KeyMap& map, std::size_t key) {
  std::string names;
  for (int code : map.codes[key]) {
    if (code <= 0 || code >= SDL_NUM_SCANCODES) continue;
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    if (!name || !*name) continue;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names.empty() ? std::nullopt : std::optional(names);
}

// A game key's keys.conf line value: its keyboard keys, or "none" when it has none (so the
// next start does not give it its usual key back).
std::string lineValueOf(const KeyMap& map, std::size_t key) { return namesOf(map, key).value_or(NoKeys); }
}  // namespace

KeyMap loadUserKeyMap() {
  KeyMap map = KeyMap::defaults();
  UserKeyFile& user = userKeyFile();
  user = UserKeyFile{};  // the file as it is now, under the folder the environment names now
  user.loaded = true;
  std::string text, why;
  const KeptFile::Read got = user.file.load(text, why);
  if (got == KeptFile::Read::Refused)
    std::fprintf(stderr, "pimbrook: %s: cannot read it (%s); using the usual keys\n", user.file.path().c_str(), why.c_str());
  if (got != KeptFile::Read::Text) return user.last = map;
  std::vector<std::string> problems = map.parse(text);
  // The file is named once; every line said starts with the program's name, as all others do.
  const char* path = user.file.path().c_str();
  if (problems.size() == 1) {
    std::fprintf(stderr, "pimbrook: %s: %s\n", path, problems[0].c_str());
  } else if (!problems.empty()) {
    std::fprintf(stderr, "pimbrook: %s: %zu problems (the other keys are as the file says):\n", path,
                 problems.size());
    for (const std::string& problem : problems) std::fprintf(stderr, "pimbrook:   %s\n", problem.c_str());
  }
  return user.last = map;
}

std::string keyMapText(const KeyMap& map) {
  std::string text = "# Pimbrook's keys, written by the game's options (Tab on the title)\n";
  for (size_t k = 0; k < static_cast<size_t>(FirstScreenKey); ++k)
    text += std::string(keyName(static_cast<Key>(k))) + " = " + lineValueOf(map, k) + "\n";
  return text;
}

void keepUserKeyMap(const KeyMap& map) {
  UserKeyFile& user = userKeyFile();
  if (!user.loaded) loadUserKeyMap();  // a file refused is known as such before any write
  bool any = false;
  for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
    if (namesOf(user.last, k) == namesOf(map, k)) continue;
    any = true;
    if (std::find(user.changed.begin(), user.changed.end(), k) == user.changed.end()) user.changed.push_back(k);
  }
  if (!any) return;
  user.last = map;
  std::vector<LineChange> mine;
  for (std::size_t k : user.changed) mine.push_back({keyName(static_cast<Key>(k)), lineValueOf(map, k)});
  user.file.keep([&](const std::string& text, bool fresh) { return fresh ? keyMapText(map) : mergeLines(text, mine); });
}
