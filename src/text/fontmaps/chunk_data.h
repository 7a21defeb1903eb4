// The data of a chunk of the language file, or nothing for a chunk without
// data (which no header can be read from).
#pragma once

#include <optional>

#include "files/range/range.h"

namespace riff {
class Chunk;
}

namespace fontmap {

// Throws input::InvalidRangeError for a chunk that lies outside the file.
std::optional<input::Range> ChunkData(input::File& file, const riff::Chunk& chunk);

}  // namespace fontmap
