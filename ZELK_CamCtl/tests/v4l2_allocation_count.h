// Counting of large allocations in a test program, to show that a repeated
// operation works in buffers it already has.
#pragma once

#include <cstddef>

namespace camtest {

// Counts the allocations (operator new, any thread) of at least `bytes` until
// stopCountingAllocations, which returns the count.
void countAllocationsFrom(size_t bytes);
int stopCountingAllocations();

}  // namespace camtest
