#pragma once
#include <cstddef>

// Counts every global operator new in this test binary, so a test can prove that a piece of
// code allocates nothing.
std::size_t allocationCount();

class AllocationProbe {
 public:
  AllocationProbe() : start_(allocationCount()) {}
  std::size_t allocations() const { return allocationCount() - start_; }

 private:
  std::size_t start_;
};
