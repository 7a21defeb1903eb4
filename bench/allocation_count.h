// Counts the heap allocations of the whole benchmark program, so a
// benchmark can report how many one operation makes.
#pragma once

#include <cstdint>

namespace bench {

// Allocations through operator new since the program started.
uint64_t AllocationCount();

}  // namespace bench
