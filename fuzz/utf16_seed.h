// Seeds of the programs that read 16-bit text: units in little-endian bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline void AppendUtf16LittleEndian(std::vector<std::uint8_t>& bytes, const std::u16string& text) {
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}
