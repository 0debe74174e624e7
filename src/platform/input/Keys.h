#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The keys the game polls: those of play, then those only the added screens read (help,
// options, the quit question).
enum class Key : std::uint8_t {
  Escape, F9, Z, Space, Left, Right, Up, X, Down, Shift, P,
  F1, Return, Tab, Backspace, PageUp, PageDown, F2,
  Count
};
constexpr Key FirstScreenKey = Key::F1;

// "Is this key held now": the real keyboard in a window, a scripted timeline headless.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual bool isDown(Key key) const = 0;
  // Taps are key presses so short that no poll saw the key held (the pause key only); the
  // poller that reads them forgets them here once it has looked.
  virtual void forgetTaps() {}
  // Counts `key` as held at the current poll, for a source that records what it was asked.
  virtual void notePress(Key) {}
  // The keys pressed since the last call, also those let go again before a poll saw them (a
  // bit per Key; OtherKeyTap for a key the game has no name for). Only the added screens read
  // them; play reads held keys alone, as it always has.
  static constexpr unsigned OtherKeyTap = 1u << 31;
  virtual unsigned takeTaps() { return 0; }
  // Any key at all is held (the screens that any key leaves). The real keyboard also counts
  // keys the game has no name for; a scripted source, the keys it holds.
  virtual bool anyKeyDown() const {
    for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
      if (isDown(static_cast<Key>(i))) return true;
    return false;
  }
};

// A key source that holds whatever the test or tool says.
class ManualKeys : public KeySource {
 public:
  bool isDown(Key key) const override { return held_ & (1u << static_cast<unsigned>(key)); }
  void set(Key key, bool down) {
    unsigned bit = 1u << static_cast<unsigned>(key);
    held_ = down ? (held_ | bit) : (held_ & ~bit);
  }
  void releaseAll() { held_ = 0; }
  void setMask(unsigned mask) { held_ = mask; }

 private:
  unsigned held_ = 0;
};

// Held keys over time, from text lines "MS KEYS" (KEYS is "-" or names joined by "+").
class KeyTimeline {
 public:
  struct Entry { std::int64_t ms; unsigned mask; };
  // Parses the whole text; on failure returns false and sets error to a one-line message
  // naming the line.
  bool parse(const std::string& text, std::string& error);
  // The same from a file (at most 16 MB, a regular file; see readFileText); the error names it.
  bool loadFile(const std::string& path, std::string& error);
  // The keys held at virtual time ms (a poll at exactly an entry's time sees it).
  unsigned maskAt(std::int64_t ms) const;
  const std::vector<Entry>& entries() const { return entries_; }
  // The seed and first stage named by a first line "# pimbrook seed N stage S" (a recording).
  bool hasRecordedStart() const { return hasRecordedStart_; }
  std::uint32_t recordedSeed() const { return recordedSeed_; }
  int recordedStage() const { return recordedStage_; }  // 0: the title

 private:
  std::vector<Entry> entries_;
  bool hasRecordedStart_ = false;
  std::uint32_t recordedSeed_ = 0;
  int recordedStage_ = 0;
};

// The first line of a recording, naming what its replay starts from.
std::string recordedStartLine(std::uint32_t seed, int stage);
// The text of one timeline line for the keys in mask ("-" for none).
std::string keysText(unsigned mask);

// Reads a KeyTimeline at the application's current virtual time.
class TimelineKeys : public KeySource {
 public:
  explicit TimelineKeys(const KeyTimeline& timeline) : timeline_(timeline) {}
  bool isDown(Key key) const override;

 private:
  const KeyTimeline& timeline_;
};

bool keyFromName(const std::string& name, Key& key);
const char* keyName(Key key);
// The key as the player's keyboard layout labels it ("W" for the Z position on an AZERTY
// board): the first keyboard key the current key map gives it, by the layout's name.
std::string keyLabel(Key key);

// The real keyboard, read by key position (the key where Z sits on a QWERTY board is Z on any
// layout); every key reads as released while the game window has no focus. The SDL window
// makes this the current source when it opens.
KeySource& keyboardKeys();

// The key source the game polls. Never null: a source with no key held by default.
KeySource& currentKeys();
void setCurrentKeys(KeySource* source);  // null restores the default
