// The size check of the stored text readers: a count read from a file (or
// handed in by a caller) is held against what the file can still supply
// before anything is allocated for it.
#pragma once

#include <cstdint>

#include "files/input/file.h"
#include "files/io/exceptions.h"

namespace lstring::detail {

// Throws io::OverrunError, moving nothing, when fewer than `bytes` bytes
// remain.
inline void RequireStoredBytes(const input::File& file, std::uint64_t bytes) {
  const std::uint64_t remaining = file.length() - file.position();
  if (bytes > remaining) throw io::OverrunError(file.length(), file.position(), file.position() + bytes);
}

}  // namespace lstring::detail
