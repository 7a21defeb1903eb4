// Inflation of one zlib stream into a buffer of known size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace input {

// Inflates the zlib stream in source into exactly destSize bytes of dest.
// Throws io::ExpansionError with zlib's result code when the stream is
// corrupt or holds more than destSize bytes, and with Z_DATA_ERROR when it
// holds fewer.
void InflateBlock(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* dest,
                  std::size_t destSize);

}  // namespace input
