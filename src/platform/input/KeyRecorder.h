#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Keys.h"

// Passes another key source through and notes what the game saw: at each poll time the keys
// held (read once per time, so every poll at one time sees the same keys, as a timeline
// replay does), one entry whenever they change. The text is a key timeline that replays the
// run poll for poll.
class KeyRecorder : public KeySource {
 public:
  explicit KeyRecorder(KeySource& source);
  bool isDown(Key key) const override;
  void forgetTaps() override { source_.forgetTaps(); }
  void notePress(Key key) override;
  // A key the timeline has no name for is noted as Return, which every screen that any key
  // leaves takes the same way, so the replay leaves it at the same poll.
  bool anyKeyDown() const override;
  // A tap of a screens' key (F1, Return, Tab ...) is noted as the key held at this poll, so the
  // replay, which has no taps, sees the same keys. Taps of the keys of play pass through
  // unnoted: noted as held, play would see them, which it never did.
  unsigned takeTaps() override;

  // The timeline, headed by `firstLine` (a comment) when it is not empty.
  std::string text(const std::string& firstLine) const;
  const std::vector<KeyTimeline::Entry>& entries() const { return entries_; }

 private:
  void readAt(std::int64_t ms) const;
  void note(std::int64_t ms, unsigned mask) const;

  KeySource& source_;
  // Filled while polling, which the key source interface does through const calls.
  mutable std::vector<KeyTimeline::Entry> entries_;
  mutable std::int64_t readAtMs_ = -1;
  mutable unsigned mask_ = 0;
};
