// Capacity rule shared by every array class.
#pragma once

#include <cstdint>

// The capacity an array of `capacity` slots holding `size` elements takes to
// hold `newSize` (> capacity) elements. A growBy of 0 grows by size / 8, at
// least 4 and at most 1024 elements. Throws std::length_error when the result
// does not fit a 32-bit count.
int32_t GrownArrayCapacity(int32_t size, int32_t capacity, int32_t newSize, int32_t growBy);
