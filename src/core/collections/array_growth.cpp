/*
 * Takes the larger of the requested size and one growth step past the current capacity.
 */
#include "core/collections/array_growth.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

int32_t GrownArrayCapacity(int32_t size, int32_t capacity, int32_t newSize, int32_t growBy) {
  int64_t step = growBy;
  if (step <= 0) step = std::clamp<int64_t>(size / 8, 4, 1024);
  // Size and capacity 100, growBy 0: step 12, so 112.
  const int64_t grown = std::max<int64_t>(newSize, int64_t{capacity} + step);
  if (grown > std::numeric_limits<int32_t>::max()) throw std::length_error("array too large");
  return static_cast<int32_t>(grown);
}
