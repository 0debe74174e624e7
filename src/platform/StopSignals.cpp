#include "platform/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/Application.h"

namespace {
// The main loop is some milliseconds from noticing; more than this means it is stuck.
constexpr int GraceSeconds = 3;
constexpr int InsistMs = 500;

std::atomic<int> received{0};

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void say(const char* text) {
  const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void watch() {
  const sigset_t set = stopSet();
  int signal = 0;
  while (sigwait(&set, &signal) != 0) {
  }
  received = signal;
  Application.endSoon();
  // What SDL's own handler would do: loops that wait on SDL's events (a message box) see a quit.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  // A signal sent twice at once (to the process and to its group, as `timeout` does) is one
  // request; a second one a moment later is the player insisting.
  using Clock = std::chrono::steady_clock;
  const auto first = Clock::now();
  for (;;) {
    const auto waited = Clock::now() - first;
    if (waited >= std::chrono::seconds(GraceSeconds)) break;
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::seconds(GraceSeconds) - waited);
    const timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    siginfo_t info;
    if (sigtimedwait(&set, &info, &wait) >= 0 && Clock::now() - first >= std::chrono::milliseconds(InsistMs)) ::_exit(128 + signal);
  }
  say("pimbrook: the game did not stop in time; ending it now\n");
  ::_exit(128 + signal);
}
}  // namespace

std::string watchStopSignals() {
  static std::once_flag started;
  static std::string failed;
  std::call_once(started, [] {
    const sigset_t set = stopSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &set, &before);
    try {
      std::thread(watch).detach();
    } catch (const std::exception& e) {
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      failed = e.what();
      if (failed.empty()) failed = "cannot start a thread";
    }
  });
  return failed;
}

int stopSignal() { return received; }
