/*
 * Replaces the global operator new and delete so that each allocation passing through them raises
 * one counter and, while watching is on, can print its call stack. Memory comes from malloc, so
 * every delete form here hands it back with free.
 */
#include "AllocationCounter.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
bool watching = false;
// Set per thread while a trace prints, so an operator new reached from the printing is counted but
// starts no second trace.
thread_local bool inTrace = false;

void trace(std::size_t size) {
  static const bool wanted = std::getenv("PIMBROOK_BENCH_ALLOC_TRACE") != nullptr;
  if (!wanted || inTrace) return;
  inTrace = true;
  void* frames[24];
  int n = backtrace(frames, 24);
  std::fprintf(stderr, "-- allocation of %zu bytes inside a timed tick:\n", size);
  backtrace_symbols_fd(frames, n, 2);
  inTrace = false;
}

void* counted(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (watching) trace(size);
  // malloc(0) may return null, which operator new would take as failure.
  return std::malloc(size ? size : 1);
}
}  // namespace

std::size_t allocationCount() { return allocations.load(std::memory_order_relaxed); }
void watchAllocations(bool on) { watching = on; }

void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
