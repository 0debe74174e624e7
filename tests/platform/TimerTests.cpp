#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"

namespace {
// Every test runs on a fresh virtual clock and leaves no timer enabled.
class TimerTest : public ::testing::Test {
 protected:
  // Expected times are absolute and count from 0, so the tests rely on this call to start time
  // afresh even when the clock was virtual already.
  void SetUp() override { Application.setClock(TApplication::Clock::Virtual); }
  void TearDown() override { Application.setClock(TApplication::Clock::Virtual); }

  // A timer that writes "name@time" into the log each time it fires.
  std::function<void()> logger(const std::string& name) {
    // The time is read when the timer fires, not here. The name is copied because the function
    // outlives this call; the log is reached through the fixture, which must outlive the timer.
    return [this, name] { log.push_back(name + "@" + std::to_string(Application.now())); };
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TimerTest, FiresOneFullIntervalAfterEnableThenEveryInterval) {
  TTimer t(logger("t"));
  t.setInterval(50);
  Application.advanceTo(30);
  t.setEnabled(true);
  // Enabled at 30, the timer is first due at 30 + 50 = 80, then at 130 and 180. The next, 230,
  // lies past the target, yet the clock still ends at 200 and not at the last tick.
  Application.advanceTo(200);
  EXPECT_EQ(log, (Log{"t@80", "t@130", "t@180"}));
  EXPECT_EQ(Application.now(), 200);
}

TEST_F(TimerTest, DisabledTimerNeverFires) {
  TTimer t(logger("t"));
  t.setInterval(10);
  t.setEnabled(true);
  t.setEnabled(false);
  Application.advanceTo(100);
  EXPECT_TRUE(log.empty());
}

TEST_F(TimerTest, SameDueTimeFiresInOrderOfEnabling) {
  TTimer a(logger("a")), b(logger("b")), c(logger("c"));
  for (TTimer* t : {&a, &b, &c}) t->setInterval(100);
  b.setEnabled(true);
  c.setEnabled(true);
  a.setEnabled(true);
  // The enabling order differs from the order of declaration. The second round keeps it, since
  // each timer is scheduled again in its turn.
  Application.advanceTo(200);
  EXPECT_EQ(log, (Log{"b@100", "c@100", "a@100", "b@200", "c@200", "a@200"}));
}

// A reschedule takes the timer to the back of the queue among timers due at the same moment.
TEST_F(TimerTest, RescheduledTimerGoesBehindThoseAlreadyDueThen) {
  TTimer a(logger("a")), b(logger("b"));
  a.setInterval(100);
  b.setInterval(50);
  a.setEnabled(true);
  Application.advanceTo(50);
  b.setEnabled(true);  // due at 100 like a, enabled later
  Application.advanceTo(100);
  EXPECT_EQ(log, (Log{"a@100", "b@100"}));
}

struct RestartCase {
  const char* what;
  int newInterval;
  std::int64_t changeAt;
  Log expected;
};

class TimerRestart : public TimerTest, public ::testing::WithParamInterface<RestartCase> {};

// Changing the interval of an enabled timer starts a full new interval from now; setting the
// interval it already has changes nothing.
TEST_P(TimerRestart, IntervalChange) {
  const RestartCase& c = GetParam();
  TTimer t(logger("t"));
  t.setInterval(100);
  t.setEnabled(true);
  Application.advanceTo(c.changeAt);
  t.setInterval(c.newInterval);
  Application.advanceTo(400);
  EXPECT_EQ(log, c.expected) << c.what;
}

// Going from 100 to 80 at time 150 drops the tick due at 200 and counts from 150: 230, 310, 390.
// Going to 120 at time 50 gives 170 and 290; the next, 410, is past the end at 400.
INSTANTIATE_TEST_SUITE_P(Cases, TimerRestart,
                         ::testing::Values(RestartCase{"same value is a no-op", 100, 150, {"t@100", "t@200", "t@300", "t@400"}},
                                           RestartCase{"new value restarts", 80, 150, {"t@100", "t@230", "t@310", "t@390"}},
                                           RestartCase{"longer restarts too", 120, 50, {"t@170", "t@290"}}));

TEST_F(TimerTest, EnablingAgainAfterDisableRestartsTheInterval) {
  TTimer t(logger("t"));
  t.setInterval(100);
  t.setEnabled(true);
  Application.advanceTo(90);
  t.setEnabled(false);
  // The 10 ms left at time 90 are not carried over: the next tick is at 90 + 100 = 190.
  t.setEnabled(true);
  Application.advanceTo(250);
  EXPECT_EQ(log, (Log{"t@190"}));
}

// The game's screens hand over from one timer to the other inside a handler.
TEST_F(TimerTest, HandlerMayDisableItselfAndEnableAnother) {
  TTimer screen, play;
  screen.setInterval(100);
  play.setInterval(50);
  int screenTicks = 0;
  screen.onTimer = [&] {
    log.push_back("screen@" + std::to_string(Application.now()));
    if (++screenTicks == 2) {
      screen.setEnabled(false);
      // Enabled inside the tick at 200, play counts from that tick's time and first fires at 250.
      play.setEnabled(true);
    }
  };
  play.onTimer = logger("play");
  screen.setEnabled(true);
  Application.advanceTo(320);
  EXPECT_EQ(log, (Log{"screen@100", "screen@200", "play@250", "play@300"}));
}

TEST_F(TimerTest, HandlerChangingItsOwnIntervalTakesEffectFromThatTick) {
  TTimer t;
  t.setInterval(100);
  t.onTimer = [&] {
    log.push_back(std::to_string(Application.now()));
    // The first tick replaces 100 with 30, so the next comes at 130. Later ticks set the value it
    // already has, which leaves the schedule alone.
    t.setInterval(30);
  };
  t.setEnabled(true);
  Application.advanceTo(170);
  EXPECT_EQ(log, (Log{"100", "130", "160"}));
}

TEST_F(TimerTest, ZeroIntervalNeverFires) {
  TTimer t(logger("t"));
  t.setInterval(0);
  t.setEnabled(true);
  // Zero means no schedule at all. If it meant due at once, virtual time could never move past the
  // first tick.
  Application.run(1000);
  EXPECT_TRUE(log.empty());
}

TEST_F(TimerTest, RunStopsAfterLimitButFiresTimersDueExactlyAtIt) {
  TTimer t(logger("t"));
  t.setInterval(100);
  t.setEnabled(true);
  Application.run(300);
  EXPECT_EQ(log, (Log{"t@100", "t@200", "t@300"}));
  EXPECT_EQ(Application.now(), 300);
}

TEST_F(TimerTest, RunJumpsThroughLongVirtualTimeQuickly) {
  TTimer t;
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.setInterval(50);
  t.setEnabled(true);
  // The last tick falls exactly on the limit and counts, which makes the total 30000 and not one
  // less.
  Application.run(30000 * 50);  // a whole stage's worth of play ticks
  EXPECT_EQ(ticks, 30000);
}

TEST_F(TimerTest, TerminateFromHandlerEndsRunAtOnce) {
  TTimer a, b;
  a.setInterval(100);
  b.setInterval(100);
  a.onTimer = [&] {
    log.push_back("a");
    Application.terminate();
  };
  b.onTimer = logger("b");
  a.setEnabled(true);
  b.setEnabled(true);
  // Both timers are due at 100 and a was enabled first. Terminating in its handler holds back b,
  // although b is due at that moment, and the clock stays at 100 instead of going on to the limit.
  Application.run(1000);
  EXPECT_EQ(log, (Log{"a"}));
  EXPECT_TRUE(Application.terminated());
  EXPECT_EQ(Application.now(), 100);
}

TEST_F(TimerTest, RunWithNothingScheduledReturns) {
  // Without a limit, run returns once nothing is pending; with one, virtual time still moves to
  // the limit.
  Application.run();
  Application.run(500);
  EXPECT_EQ(Application.now(), 500);
}

TEST_F(TimerTest, PostedMessagesRunBetweenTimerEventsInPostingOrder) {
  TTimer t;
  t.setInterval(100);
  t.onTimer = [&] {
    log.push_back("tick@" + std::to_string(Application.now()));
    if (Application.now() == 100) {
      // The message reads the clock when it is delivered, so "@100" shows that it ran before time
      // moved on to the next tick.
      Application.post([&] { log.push_back("first@" + std::to_string(Application.now())); });
      Application.post([&] { log.push_back("second@" + std::to_string(Application.now())); });
    }
  };
  t.setEnabled(true);
  Application.run(200);
  EXPECT_EQ(log, (Log{"tick@100", "first@100", "second@100", "tick@200"}));
}

TEST_F(TimerTest, MessagePostedFromAnotherThreadIsDelivered) {
  bool delivered = false;
  std::thread poster([&] { Application.post([&] { delivered = true; }); });
  // Joining first ensures that the message is queued before the loop looks, and that no other
  // thread touches the flag when it is read.
  poster.join();
  // Time does not move here, but queued messages are still delivered.
  Application.advanceTo(0);
  EXPECT_TRUE(delivered);
}

TEST_F(TimerTest, ResetClockKeepsRemainingWaitAndClearsTerminate) {
  TTimer t(logger("t"));
  t.setInterval(100);
  t.setEnabled(true);
  Application.advanceTo(60);
  Application.terminate();
  // At 60 the timer has 40 ms left, so with the clock back at 0 it is due at 40.
  Application.resetClock();
  EXPECT_FALSE(Application.terminated());
  EXPECT_EQ(Application.now(), 0);
  Application.advanceTo(100);
  EXPECT_EQ(log, (Log{"t@40"}));
}

TEST_F(TimerTest, DestroyedTimerIsForgotten) {
  {
    // Goes out of scope while enabled, so destruction itself must take it off the schedule.
    TTimer t(logger("t"));
    t.setInterval(10);
    t.setEnabled(true);
  }
  Application.advanceTo(100);
  EXPECT_TRUE(log.empty());
}

// A real-clock run that wakes after its stop time still fires the timers due by then, at their
// due times, as the virtual clock does: here the first tick's handler holds the loop past the
// stop, and the ticks due at 60 and 80 (the stop) must still come; the one at 100 must not.
TEST(RealClock, TimersDueByTheStopFireEvenWhenTheLoopWakesLate) {
  Application.setClock(TApplication::Clock::Real);
  TTimer t;
  std::vector<std::int64_t> times;
  t.setInterval(20);
  t.onTimer = [&] {
    times.push_back(Application.now());
    if (times.size() == 2) std::this_thread::sleep_for(std::chrono::milliseconds(120));
  };
  t.setEnabled(true);
  Application.run(80);
  EXPECT_EQ(times, (std::vector<std::int64_t>{20, 40, 60, 80}));
  Application.setClock(TApplication::Clock::Virtual);
}

// The real clock waits for the next timer instead of spinning, and a posted message wakes it.
TEST(RealClock, FiresTimersAndWakesForPostedMessages) {
  Application.setClock(TApplication::Clock::Real);
  TTimer t;
  int ticks = 0;
  t.setInterval(20);
  t.onTimer = [&] {
    if (++ticks == 3) t.setEnabled(false);
  };
  t.setEnabled(true);
  // The timer switches itself off at its third tick, about 60 ms in. After that only this message
  // can end the run before its 5000 ms limit.
  std::thread poster([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Application.post([] { Application.terminate(); });
  });
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpuStart = std::clock();
  Application.run(5000);
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  poster.join();
  EXPECT_EQ(ticks, 3);
  // The poster may begin its 120 ms sleep before the start time is taken, so the lower bound
  // leaves some room.
  EXPECT_GE(elapsed, 100);
  EXPECT_LT(elapsed, 4000) << "the posted message did not wake the wait";
  RecordProperty("cpu_ms", std::to_string(cpuMs));
  std::printf("real clock: %lld ms waited, %.1f ms of CPU\n", static_cast<long long>(elapsed), cpuMs);
  Application.setClock(TApplication::Clock::Virtual);
}
}  // namespace

namespace {
TEST(PostedMessages, TerminateKeepsTheRestForTheNextRun) {
  Application.setClock(TApplication::Clock::Virtual);
  std::vector<int> seen;
  Application.post([&] {
    seen.push_back(1);
    Application.terminate();
  });
  Application.post([&] { seen.push_back(2); });
  Application.run();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  // Clears the terminate flag; the second message is still queued and goes out in the next run.
  Application.resetClock();
  Application.run();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// The end asked for as the program starts, before it resets the clock and runs the loop: the
// first run still ends at once (a lost display did not, and the game ran on without a window).
TEST(PostedMessages, AnEndAskedForBeforeTheClockIsResetEndsTheNextRun) {
  Application.setClock(TApplication::Clock::Virtual);
  int ticks = 0;
  TTimer tick([&] { ++ticks; });
  tick.setInterval(10);
  tick.setEnabled(true);
  Application.endSoon();
  Application.resetClock();
  Application.run(1000);
  EXPECT_TRUE(Application.terminated());
  EXPECT_EQ(ticks, 0);
  Application.resetClock();
}

TEST(PostedMessages, AMessageMayRunTheLoopItself) {
  Application.setClock(TApplication::Clock::Virtual);
  std::vector<int> seen;
  Application.post([&] {
    seen.push_back(1);
    Application.post([&] { seen.push_back(3); });
    // Delivers 3 while the outer message is still running, hence the order 1, 3, 2. The loop must
    // have taken the outer message off its queue by now, or this call would run it again.
    Application.advanceTo(10);  // nested delivery
    seen.push_back(2);
  });
  Application.run();
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 2}));
  Application.resetClock();
}
}  // namespace

namespace {
TEST(ClockSwitch, EnabledTimerKeepsItsRemainingWaitAcrossClocks) {
  Application.setClock(TApplication::Clock::Virtual);
  TTimer t;
  int ticks = 0;
  t.onTimer = [&] {
    ++ticks;
    Application.terminate();
  };
  t.setInterval(40);
  t.setEnabled(true);
  Application.advanceTo(10);
  // The timer was due at 40 and 10 ms have passed; the switch carries over the rest of the wait,
  // not the virtual due time.
  Application.setClock(TApplication::Clock::Real);  // 30 ms still to wait
  auto start = std::chrono::steady_clock::now();
  Application.run(2000);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ticks, 1);
  EXPECT_GE(waited, 25);
  EXPECT_LT(waited, 1000);
  Application.setClock(TApplication::Clock::Virtual);
}
}  // namespace
