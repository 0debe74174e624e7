#pragma once
#include <cstddef>

// Every global operator new of the benchmark program is counted, so a benchmark can report
// how many heap allocations the code it times makes.
std::size_t allocationCount();
