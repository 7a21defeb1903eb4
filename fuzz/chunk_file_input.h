// Fuzz input read as a chunk file. For inputs of odd size the length word is
// mended, so that mutations that grow or shrink the file still reach the
// directory and the chunks.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<std::uint8_t> MendedChunkFile(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size % 2 == 1 && size >= 8) {
    const auto length = static_cast<std::uint32_t>(size - 8);
    std::memcpy(bytes.data() + 4, &length, 4);
  }
  return bytes;
}
