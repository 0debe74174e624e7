#pragma once
#include <cstddef>

// Every global operator new of the benchmark program is counted, so a benchmark can report
// how many heap allocations the code it times makes.
std::size_t allocationCount();

// While watching is on and PIMBROOK_BENCH_ALLOC_TRACE is set, every allocation prints its call
// stack to standard error: the way to find who allocates inside a timed tick.
void watchAllocations(bool on);
