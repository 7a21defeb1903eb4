// Writer of zlib block files ("VZCS") for tests: header, stored prefix, block
// table, then each block compressed as one zlib stream. The layout is described
// at the top of src/files/zlib/bzlib_file.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::test {

struct VzcsLayout {
  std::uint32_t prefixLength = 0;
  std::uint32_t blockShift = 12;
};

// The file holding `content`: its first prefixLength bytes stored, the rest in
// blocks of 1 << blockShift bytes.
std::vector<std::uint8_t> writeVzcs(const std::vector<std::uint8_t>& content, VzcsLayout layout = {});

// A hostile file: its header claims `claimedLength` bytes of content in blocks
// of 1 << blockShift bytes, but only block 0 holds a stream (of `firstBlock`,
// which the caller pads to a whole block when reads should get past it); the
// other table entries are empty. The file stays small whatever it claims.
std::vector<std::uint8_t> writeClaimingVzcs(const std::vector<std::uint8_t>& firstBlock, std::uint32_t claimedLength,
                                            std::uint32_t blockShift);

// Offsets of the fields of a written file, for tests that spoil them.
constexpr std::size_t VzcsHeaderLengthOffset = 8;
constexpr std::size_t VzcsLengthOffset = 12;
constexpr std::size_t VzcsBlockShiftOffset = 20;
constexpr std::size_t VzcsTableOffsetOffset = 28;
constexpr std::size_t VzcsHeaderSize = 36;
// The compressed-size field of block i's table entry.
inline std::size_t vzcsCompressedSizeOffset(std::uint32_t prefixLength, std::size_t block) {
  return VzcsHeaderSize + prefixLength + 12 * block + 8;
}

}  // namespace vestamar::test
