// Little-endian field reads shared by the Bible data file readers.
#pragma once

#include <cstdint>

#include "files/input/file.h"

namespace refs {

inline std::uint16_t readU16(input::File& file) {
  std::uint16_t value = 0;
  file.readUInt16s(&value, 1);
  return value;
}

inline std::int16_t readI16(input::File& file) { return static_cast<std::int16_t>(readU16(file)); }

}  // namespace refs
