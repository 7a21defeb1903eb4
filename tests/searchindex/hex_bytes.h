// Golden files of the search index tests are written as hex text: bytes
// separated by spaces, "4D 49 01 00".
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace vestamar::test {

inline std::vector<std::uint8_t> fromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

}  // namespace vestamar::test
