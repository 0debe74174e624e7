/*
 * Builds the table from game keys to SDL scancodes, first from built-in defaults and then from the
 * player's text file. loadUserKeyMap finds the path, reads the file whole and has parse lay its
 * lines over the defaults. A file that does not open is passed over silently, while one bad line
 * drops all of the file's changes.
 */
#include "KeyMap.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TextLines.h"

namespace {
}  // namespace

KeyMap KeyMap::defaults() {
  KeyMap m;
  // Each list must fit in PerKey slots; those left over stay 0, which holds skips.
  auto set = [&m](Key k, std::initializer_list<int> codes) {
    size_t i = 0;
    for (int c : codes) m.codes[static_cast<size_t>(k)][i++] = c;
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
  return m;
}

bool KeyMap::holds(Key key, int scancode) const {
  for (int c : codes[static_cast<size_t>(key)])
    if (c != 0 && c == scancode) return true;
  return false;
}

bool KeyMap::parse(const std::string& text, std::string& error) {
  // Lines change a copy, so an error on the third line also discards the first two and leaves this
  // map as it was.
  KeyMap result = *this;
  bool ok = forEachContentLine(text, [&](int lineNo, const std::string&, const std::string& line) {
    auto fail = [&](const std::string& why) {
      error = "keys.conf line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected \"Key = keys\"");
    Key key;
    std::string name = trimmed(line.substr(0, eq));
    if (!keyFromName(name, key)) return fail("unknown game key \"" + name + "\"");
    // A line replaces all of the key's slots: giving Key::Shift a single key drops its other
    // default.
    std::array<int, PerKey> codesFor{};
    int count = 0;
    std::string list = line.substr(eq + 1);
    for (size_t start = 0; start <= list.size();) {
      size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      std::string keyName = trimmed(list.substr(start, comma - start));
      start = comma + 1;
      // start is already past the comma here, so only a wholly blank list stops the loop, to be
      // reported below as no keys given. In "Z, " the second name is empty with count 1, and a
      // lone comma leaves start equal to list.size(); both are unknown key errors.
      if (keyName.empty() && count == 0 && start > list.size()) break;  // nothing at all
      SDL_Scancode code = SDL_GetScancodeFromName(keyName.c_str());
      if (keyName.empty() || code == SDL_SCANCODE_UNKNOWN) return fail("unknown key \"" + keyName + "\"");
      if (count == PerKey) return fail("more than four keys");
      codesFor[count++] = code;
    }
    if (count == 0) return fail("no keys given");
    result.codes[static_cast<size_t>(key)] = codesFor;
    return true;
  });
  if (!ok) return false;
  *this = result;
  return true;
}

std::string userKeyMapPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, and HOME is tried instead.
  if (xdg && *xdg == '/') return std::string(xdg) + "/pimbrook/keys.conf";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/pimbrook/keys.conf";
  return {};
}

KeyMap loadUserKeyMap() {
  KeyMap map = KeyMap::defaults();
  std::string path = userKeyMapPath();
  if (path.empty()) return map;
  std::ifstream in(path);
  if (!in) return map;
  std::ostringstream all;
  all << in.rdbuf();
  std::string error;
  if (!map.parse(all.str(), error)) std::fprintf(stderr, "pimbrook: %s: %s; using the usual keys\n", path.c_str(), error.c_str());
  return map;
}
