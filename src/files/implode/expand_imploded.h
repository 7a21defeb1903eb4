// Expansion of one imploded stream read from an input file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace input {

class File;

// Expands the imploded stream at the source's position into dest, reading
// the source through `scratch` at most `chunkSize` bytes at a time (scratch
// holds at least that many). Returns the number of bytes written. Throws
// io::ExpansionError with the decoder's result code when the stream does not
// decode or would write more than `capacity` bytes (code 1); a read that
// fails ends the input (code 2).
std::size_t ExpandImploded(File& source, std::uint8_t* scratch, std::size_t chunkSize, std::uint8_t* dest,
                           std::size_t capacity);

}  // namespace input
