#include "platform/input/KeyRecorder.h"

#include "platform/Application.h"

namespace {
constexpr size_t ReservedEntries = 4096;  // about a stage of busy play before the list grows
}

KeyRecorder::KeyRecorder(KeySource& source) : source_(source) { entries_.reserve(ReservedEntries); }

void KeyRecorder::readAt(std::int64_t ms) const {
  if (ms == readAtMs_) return;
  readAtMs_ = ms;
  unsigned mask = 0;
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
    if (source_.isDown(static_cast<Key>(i))) mask |= 1u << i;
  note(ms, mask);
}

// Before the first entry nothing is held, so a run that starts with no key needs no entry.
void KeyRecorder::note(std::int64_t ms, unsigned mask) const {
  mask_ = mask;
  unsigned before = entries_.empty() ? 0u : entries_.back().mask;
  if (!entries_.empty() && entries_.back().ms == ms) {
    // A change at the same time (a noted press) replaces the entry, or drops it if the keys
    // are then what they were before it.
    entries_.back().mask = mask;
    unsigned earlier = entries_.size() >= 2 ? entries_[entries_.size() - 2].mask : 0u;
    if (mask == earlier) entries_.pop_back();
    return;
  }
  if (mask != before) entries_.push_back({ms, mask});
}

bool KeyRecorder::isDown(Key key) const {
  readAt(Application.now());
  return (mask_ >> static_cast<unsigned>(key)) & 1u;
}

void KeyRecorder::notePress(Key key) {
  std::int64_t now = Application.now();
  readAt(now);
  note(now, mask_ | (1u << static_cast<unsigned>(key)));
}

bool KeyRecorder::anyKeyDown() const {
  std::int64_t now = Application.now();
  readAt(now);
  if (mask_ != 0) return true;
  if (!source_.anyKeyDown()) return false;
  note(now, mask_ | (1u << static_cast<unsigned>(Key::Return)));
  return true;
}

unsigned KeyRecorder::takeTaps() {
  unsigned taps = source_.takeTaps();
  for (unsigned i = static_cast<unsigned>(FirstScreenKey); i < static_cast<unsigned>(Key::Count); ++i)
    if ((taps >> i) & 1u) {
      notePress(static_cast<Key>(i));
      taps &= ~(1u << i);
    }
  return taps;
}

std::string KeyRecorder::text(const std::string& firstLine) const {
  std::string out;
  if (!firstLine.empty()) out += firstLine + "\n";
  for (const KeyTimeline::Entry& e : entries_) out += std::to_string(e.ms) + " " + keysText(e.mask) + "\n";
  return out;
}
