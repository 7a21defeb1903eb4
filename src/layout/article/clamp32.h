// Sums of stored lengths and heights are taken in 64 bits, as a record may
// hold any values, and brought back into the 32-bit members here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace layout_article {

inline std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace layout_article
