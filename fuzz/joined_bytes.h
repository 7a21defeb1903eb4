// Seed inputs written as a sequence of parts: the parts' bytes one after
// another.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::fuzzing {

inline std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> bytes;
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

}  // namespace vestamar::fuzzing
