#include "platform/Application.h"

#include <algorithm>
#include <chrono>

TApplication Application;

namespace {
// Timers that are globals elsewhere may outlive the application object at exit.
bool applicationGone = false;

std::int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TApplication::~TApplication() {
  applicationGone = true;
  timers_.clear();
}

// Enabled timers keep the wait they had left on the old clock.
void TApplication::setClock(Clock clock) {
  std::int64_t old = now();
  for (TTimer* t : timers_)
    if (t->enabled_) t->due_ -= old;
  clock_ = clock;
  virtualNow_ = 0;
  realStart_ = steadyMs();
  realHeld_ = true;
  terminated_ = false;
}

std::int64_t TApplication::now() const {
  if (clock_ == Clock::Virtual) return virtualNow_;
  if (eventAt_ >= 0) return eventAt_;
  return realHeld_ ? 0 : steadyMs() - realStart_;
}

void TApplication::resetClock() {
  std::int64_t old = now();
  for (TTimer* t : timers_)
    if (t->enabled_) t->due_ -= old;
  virtualNow_ = 0;
  realStart_ = steadyMs();
  realHeld_ = true;
  terminated_ = false;
}

// Timers are listed on their first enable, not at construction: a timer that is a global in
// another file may be built before this object is.
void TApplication::timerChanged(TTimer* timer) {
  if (timer->enabled_) {
    timer->due_ = now() + timer->interval_;
    timer->order_ = ++sequence_;
  }
  if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void TApplication::timerGone(TTimer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

// The enabled timer due first; ties go to the one enabled first. A zero interval never fires.
TTimer* TApplication::nextDue() const {
  TTimer* best = nullptr;
  for (TTimer* t : timers_) {
    if (!t->enabled_ || t->interval_ <= 0) continue;
    if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->order_ < best->order_)) best = t;
  }
  return best;
}

// The next due time is set before the handler runs, so whatever the handler does to the timer
// (disable, new interval, enable again) is what counts.
void TApplication::fire(TTimer* timer) {
  std::int64_t at = timer->due_;
  if (clock_ == Clock::Real && eventAt_ < 0) {
    // A real clock that fell behind runs a missed tick once, not in a burst: the clock stands
    // still for the gap, so every tick keeps its place in time (as on the virtual clock).
    std::int64_t t = steadyMs() - realStart_;
    if (t - at >= timer->interval_) realStart_ += t - at;
  }
  timer->due_ += timer->interval_;
  std::int64_t outer = eventAt_;
  if (clock_ == Clock::Real) eventAt_ = std::max(outer, at);
  if (timer->onTimer) timer->onTimer();
  eventAt_ = outer;
}

void TApplication::fireDue(std::int64_t at) {
  while (!terminated_) {
    deliverPosted();
    TTimer* t = nextDue();
    if (!t || t->due_ > at) return;
    if (clock_ == Clock::Virtual) virtualNow_ = std::max(virtualNow_, t->due_);
    fire(t);
  }
}

void TApplication::advanceTo(std::int64_t untilMs) {
  fireDue(untilMs);
  deliverPosted();
  if (clock_ == Clock::Virtual) virtualNow_ = std::max(virtualNow_, untilMs);
}

void TApplication::post(std::function<void()> message) {
  {
    std::lock_guard<std::mutex> lock(postLock_);
    posted_.push_back(std::move(message));
  }
  postSignal_.notify_one();
  if (wakeUp) wakeUp();
}

// Messages are taken out under the lock and run outside it, so a message may post another
// (delivered on the next round) or even run the loop itself. Messages left when a handler
// terminates stay queued, in order, for a later run.
void TApplication::deliverPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(postLock_);
    if (posted_.empty()) return;
    batch.swap(posted_);
  }
  size_t i = 0;
  while (i < batch.size() && !terminated_) {
    auto message = std::move(batch[i++]);
    if (message) message();
  }
  if (i < batch.size()) {
    std::lock_guard<std::mutex> lock(postLock_);
    posted_.insert(posted_.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i)),
                   std::make_move_iterator(batch.end()));
  }
}

void TApplication::waitReal(std::int64_t waitMs) {
  if (waitMs < 0) waitMs = 1000;
  if (pumpEvents) {
    pumpEvents(static_cast<int>(std::min<std::int64_t>(waitMs, 1000)));
    return;
  }
  std::unique_lock<std::mutex> lock(postLock_);
  postSignal_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !posted_.empty(); });
}

void TApplication::run(std::int64_t stopAfterMs) {
  if (realHeld_) {
    realStart_ = steadyMs();
    realHeld_ = false;
  }
  while (!terminated_) {
    deliverPosted();
    if (terminated_) break;
    TTimer* t = nextDue();
    if (clock_ == Clock::Virtual) {
      // Nothing left to happen: virtual time would stand still for ever.
      if (!t) {
        if (stopAfterMs >= 0) virtualNow_ = std::max(virtualNow_, stopAfterMs);
        break;
      }
      if (stopAfterMs >= 0 && t->due_ > stopAfterMs) {
        virtualNow_ = std::max(virtualNow_, stopAfterMs);
        break;
      }
      virtualNow_ = std::max(virtualNow_, t->due_);
      fire(t);
      continue;
    }
    std::int64_t current = now();
    // Past the stop, the timers due by then still fire (at their due times, as on the virtual
    // clock): a loop that woke late must not lose the last ticks of the run.
    if (stopAfterMs >= 0 && current > stopAfterMs && !(t && t->due_ <= stopAfterMs)) break;
    if (t && t->due_ <= current) {
      fire(t);
      if (pumpEvents) pumpEvents(0);  // keep the window alive even when timers are behind
      continue;
    }
    std::int64_t wait = t ? t->due_ - current : -1;
    if (stopAfterMs >= 0) {
      std::int64_t untilStop = stopAfterMs - current + 1;
      wait = wait < 0 ? untilStop : std::min(wait, untilStop);
    }
    waitReal(wait);
  }
}

TTimer::TTimer(std::function<void()> handler) : onTimer(std::move(handler)) {}

TTimer::~TTimer() {
  if (!applicationGone) Application.timerGone(this);
}

void TTimer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!applicationGone) Application.timerChanged(this);
}

void TTimer::setInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) Application.timerChanged(this);
}
