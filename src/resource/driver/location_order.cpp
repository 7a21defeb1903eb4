/*
 * Sorts indexes instead of the locations themselves, so the caller can use each result to look
 * into its parallel arrays.
 */
#include "resource/driver/location_order.h"

#include <algorithm>
#include <numeric>

namespace KardoRes {

std::vector<std::uint32_t> OrderLocations(const std::vector<std::int32_t>& values,
                                          const std::vector<SystemCacheLocationState>& states) {
  const std::size_t count = std::min(values.size(), states.size());
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  // With values {5, 2, 2} and second words {1, 0, 1} the order is 2, 0, 1: index 1 goes last
  // despite its small value.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const bool usableA = states[a].words[1] != 0;
    const bool usableB = states[b].words[1] != 0;
    if (usableA != usableB) return usableA;
    if (values[a] != values[b]) return values[a] < values[b];
    return states[a].words[0] < states[b].words[0];
  });
  return order;
}

}  // namespace KardoRes
