/*
 * Replaces the global new and delete with malloc and free and counts each request for memory,
 * including failed ones.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic, since threads may allocate at the same time.
std::atomic<std::size_t> count{0};
}

std::size_t allocationCount() { return count.load(); }

void* operator new(std::size_t size) {
  count.fetch_add(1);
  // malloc(0) may return null, which would look like a failure, so one byte is requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  count.fetch_add(1);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
