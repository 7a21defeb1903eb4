// The order in which a resource's locations are tried.
#pragma once

#include <cstdint>
#include <vector>

#include "core/interfaces/system_cache.h"

namespace KardoRes {

// The indexes 0 .. n-1 of the locations, sorted: a location whose state has
// a non-zero second word first, then the smaller value, then the smaller
// first word. `values` and `states` have one entry per location.
std::vector<std::uint32_t> OrderLocations(const std::vector<std::int32_t>& values,
                                          const std::vector<SystemCacheLocationState>& states);

}  // namespace KardoRes
