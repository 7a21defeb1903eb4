// Byte offsets of entries in the index readers' tables of fixed-size entries.
// Computed in 64 bits, so that no entry number can wrap to a smaller offset;
// the reader's bounds check then refuses what lies outside the file.
#pragma once

#include <cstdint>

// Three unsigned 32-bit values.
constexpr uint64_t EntryOffset12(uint32_t entry) { return uint64_t{entry} * 12; }
// An unsigned 16-bit reference number and two unsigned 32-bit values.
constexpr uint64_t EntryOffset10(uint32_t entry) { return uint64_t{entry} * 10; }
constexpr uint64_t EntryOffset20(uint32_t entry) { return uint64_t{entry} * 20; }
