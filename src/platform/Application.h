#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <string>
#include <mutex>
#include <vector>

class TTimer;

// The message loop with its timers. The real clock sleeps until the next due timer or event;
// the virtual clock jumps straight to the next due timer.
class TApplication {
 public:
  enum class Clock { Real, Virtual };
  TApplication() = default;
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The application's title; the window layer hands it to the desktop (audio streams, the
  // screensaver inhibition) as the program's name.
  std::string title;

  void setClock(Clock clock);
  Clock clock() const { return clock_; }
  // Milliseconds since the clock was started (virtual time or real time). During a timer
  // event this is the time the timer was due, on either clock, so what a handler does (enable
  // a timer, note a key, write a trace line) lands on the same times in a window as headless.
  // The real clock stands at its start until run() first runs it.
  std::int64_t now() const;
  // Starts the clock again at 0 (enabled timers keep the time they still had to wait) and
  // clears an earlier terminate().
  void resetClock();

  // Runs until terminate() or, on the virtual clock, until virtual time passes stopAfterMs
  // (timers due at exactly stopAfterMs still fire). stopAfterMs < 0: no limit.
  void run(std::int64_t stopAfterMs = -1);
  void terminate() { terminated_ = true; }
  // Asks the loop to end at its next turn, from any thread or from a library's callback. Unlike
  // terminate() it is a posted message, so a resetClock() made before the loop runs (as the
  // program starts) keeps it.
  void endSoon() {
    post([this] { terminate(); });
  }
  bool terminated() const { return terminated_; }

  // Runs a function between timer events (thread-safe: the audio thread posts here).
  void post(std::function<void()> message);
  // Fires every timer due at or before `untilMs` on the virtual clock, for tests.
  void advanceTo(std::int64_t untilMs);

  // Hook run for window events in the real loop (set by the window layer). It handles the
  // pending events and waits at most waitMs for more (0: do not wait).
  std::function<void(int waitMs)> pumpEvents;
  // Wakes a pumpEvents wait when a message is posted from another thread (set by the window
  // layer; without a window the loop waits on its own condition variable).
  std::function<void()> wakeUp;

  // Timer bookkeeping (used by TTimer).
  void timerChanged(TTimer* timer);
  void timerGone(TTimer* timer);

 private:
  void fireDue(std::int64_t at);
  void deliverPosted();
  TTimer* nextDue() const;
  void fire(TTimer* timer);
  void waitReal(std::int64_t waitMs);

  Clock clock_ = Clock::Virtual;
  std::int64_t virtualNow_ = 0;
  std::int64_t realStart_ = 0;
  std::int64_t eventAt_ = -1;      // the due time of the timer event being handled, else -1
  bool realHeld_ = false;          // the real clock has not started running yet
  bool terminated_ = false;
  std::uint64_t sequence_ = 0;
  std::vector<TTimer*> timers_;
  std::mutex postLock_;
  std::condition_variable postSignal_;
  std::vector<std::function<void()>> posted_;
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
