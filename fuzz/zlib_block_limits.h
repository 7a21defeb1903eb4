// The fuzz programs that may meet a zlib block file ("VZCS") skip inputs
// whose header asks for blocks far larger than any real file uses: the reader
// allocates a block as its header asks, which would only measure the fuzzer's
// memory limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline bool AsksForHugeZlibBlocks(const std::uint8_t* data, std::size_t size) {
  if (size < 32) return false;
  std::uint32_t shift, length;
  std::memcpy(&length, data + 12, 4);
  std::memcpy(&shift, data + 20, 4);
  return shift > 24 && length > (1u << 24);
}
