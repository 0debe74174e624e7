#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class TTimer;

// The message loop with its timers. The real clock sleeps until the next due timer or event;
// the virtual clock jumps straight to the next due timer.
class TApplication {
 public:
  enum class Clock { Real, Virtual };

  void setClock(Clock clock);
  Clock clock() const { return clock_; }
  // Milliseconds since the clock was started (virtual time or real time).
  std::int64_t now() const;
  void resetClock();

  // Runs until terminate() or, on the virtual clock, until virtual time passes stopAfterMs
  // (timers due at exactly stopAfterMs still fire). stopAfterMs < 0: no limit.
  void run(std::int64_t stopAfterMs = -1);
  void terminate() { terminated_ = true; }
  bool terminated() const { return terminated_; }

  // Runs a function between timer events (thread-safe: the audio thread posts here).
  void post(std::function<void()> message);
  // Fires every timer due at or before `untilMs` on the virtual clock, for tests.
  void advanceTo(std::int64_t untilMs);

  // Hook run for window events in the real loop (set by the window layer).
  std::function<void(int waitMs)> pumpEvents;

  // Timer bookkeeping (used by TTimer).
  void timerChanged(TTimer* timer);
  void timerGone(TTimer* timer);

 private:
  void fireDue(std::int64_t at);
  void deliverPosted();
  TTimer* nextDue() const;

  Clock clock_ = Clock::Virtual;
  std::int64_t virtualNow_ = 0;
  std::int64_t realStart_ = 0;
  bool terminated_ = false;
  std::uint64_t sequence_ = 0;
  std::vector<TTimer*> timers_;
};

extern TApplication Application;

// A timer on the message loop. Enabling it, or changing its interval, makes it fire one full
// interval later, then every interval. Setting the same value again changes nothing.
class TTimer {
 public:
  explicit TTimer(std::function<void()> handler = {});
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  std::function<void()> onTimer;

  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  void setInterval(int ms);
  int interval() const { return interval_; }

 private:
  friend class TApplication;
  bool enabled_ = false;
  int interval_ = 1000;
  std::int64_t due_ = 0;
  std::uint64_t order_ = 0;
};
