/*
 * Keeps the table of key names, searched by name or indexed by key, and the pointer to the key
 * source the game polls. While that pointer is null, a source that holds no key answers instead.
 */
#include "platform/input/Keys.h"

#include <array>

namespace {
// The order of Key, so keyName(k) is one lookup.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> names = {
    "Escape", "F9", "Z", "Space", "Left", "Right", "Up", "X", "Down", "Shift", "P",
    "F1", "Return", "Tab", "Backspace", "PageUp", "PageDown", "F2"};

class NoKeys : public KeySource {
 public:
  bool isDown(Key) const override { return false; }
};

NoKeys noKeys;
KeySource* current = nullptr;
}  // namespace

bool keyFromName(const std::string& name, Key& key) {
  // The match is exact, so "left" fails, and key is then left unset.
  for (size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) {
      key = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

const char* keyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < names.size() ? names[i] : "?";
}

KeySource& currentKeys() { return current ? *current : noKeys; }

void setCurrentKeys(KeySource* source) { current = source; }
