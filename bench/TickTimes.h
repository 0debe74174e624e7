#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "AllocationCounter.h"

// Times single ticks: each one is measured on its own, so the benchmark can report the
// spread (median, p99, worst) and the heap allocations made inside timed ticks.
class TickTimes {
 public:
  explicit TickTimes(std::size_t expected) { samples_.reserve(expected); }

  template <class F>
  void time(benchmark::State& state, F&& tick) {
    std::size_t before = allocationCount();
    auto start = std::chrono::steady_clock::now();
    watchAllocations(true);
    tick();
    watchAllocations(false);
    auto end = std::chrono::steady_clock::now();
    std::size_t made = allocationCount() - before;
    double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (samples_.size() < samples_.capacity()) samples_.push_back(seconds);
    allocations_ += made;
    ticksAllocating_ += made > 0;
  }

  // Items the rules made during timed ticks (fire balls, score items): these allocations are
  // the game's own and are told apart from any other.
  void creditItems(std::size_t made) { items_ += made; }

  // Percentiles in microseconds and allocation figures as counters of the benchmark.
  void report(benchmark::State& state) {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    auto at = [this](double q) {
      std::size_t i = static_cast<std::size_t>(q * static_cast<double>(samples_.size() - 1) + 0.5);
      return samples_[std::min(i, samples_.size() - 1)] * 1e6;
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples_.back() * 1e6;
    double ticks = static_cast<double>(samples_.size());
    state.counters["allocs_per_tick"] = static_cast<double>(allocations_) / ticks;
    state.counters["allocating_ticks"] = static_cast<double>(ticksAllocating_);
    state.counters["items_made"] = static_cast<double>(items_);
    state.counters["other_allocs"] = static_cast<double>(allocations_ - std::min(items_, allocations_));
  }

 private:
  std::vector<double> samples_;
  std::size_t allocations_ = 0;
  std::size_t ticksAllocating_ = 0;
  std::size_t items_ = 0;
};
