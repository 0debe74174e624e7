/*
 * Looks up one folder in the text of user-dirs.dirs. userPicturesFolder reads the file and hands
 * its text to userDirFromText, which scans it line by line, unquotes the value and puts in the
 * home folder. A missing config folder, unreadable file or unusable value all end as an empty
 * string.
 */
#include "store/UserDirs.h"

#include <cstdlib>

#include "platform/files/FileBytes.h"
#include "platform/files/XdgFolders.h"
#include "platform/text/TextLines.h"

namespace {
constexpr std::size_t MaxFileBytes = 64 * 1024;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The quoted value as the shell would read it: backslash escapes, nothing else.
bool unquote(const std::string& quoted, std::string& value) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
  value.clear();
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    // Inside the quotes a\b gives ab. A backslash right before the closing quote has nothing to
    // escape and is kept.
    if (c == '\\' && i + 2 < quoted.size()) c = quoted[++i];
    value += c;
  }
  return true;
}
}  // namespace

std::string userDirFromText(const std::string& text, const std::string& key, const std::string& home) {
  std::string found;
  forEachContentLine(text, [&](int, const std::string&, const std::string& line) {
    if (line.compare(0, key.size() + 1, key + "=") != 0) return true;
    std::string value;
    // Returning true moves on to the next line, so a malformed value leaves an earlier match
    // standing.
    if (!unquote(trimmed(line.substr(key.size() + 1)), value)) return true;
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) return true;
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      return true;  // only absolute paths and paths under $HOME are allowed
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // Both sides lose their trailing slashes before the comparison: with home "/home/a/", "$HOME/"
    // becomes "/home/a//", then "/home/a", and still counts as the home folder.
    std::string homeTrimmed = home;
    while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
    found = value == homeTrimmed ? std::string() : value;  // the last line for a key wins
    return true;
  });
  return found;
}

std::string userPicturesFolder() {
  std::string home = environment("HOME");
  const std::string config = xdgBaseFolder("XDG_CONFIG_HOME", ".config");
  if (config.empty()) return {};
  std::string text;
  if (!readFileText(config + "/user-dirs.dirs", text, MaxFileBytes)) return {};
  return userDirFromText(text, "XDG_PICTURES_DIR", home);
}
