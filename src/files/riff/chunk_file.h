// Reading the directory of a chunk file into a chunk tree, and the data of a
// chunk as a range of the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "files/riff/chunk.h"
#include "files/riff/errors.h"
#include "files/range/range.h"

namespace riff {

inline constexpr Tag OuterTagVsff = makeTag("VSFF");
inline constexpr Tag OuterTagRiff = makeTag("RIFF");
inline constexpr Version MinimumVersion{1, 1};
// Chunk trees are a few levels deep; a deeper directory is refused.
inline constexpr std::size_t MaxTreeDepth = 256;

// Reads the whole directory of a chunk file (input at position 0) whose form
// must be `expectedForm` (an expected form of 0 is always refused). Throws the
// riff:: errors for a bad header, util::RuntimeError for a file without the
// "PRIV"/"lver"/"pcr " directory, io::OverrunError for a truncated directory,
// input::InvalidRangeError for a chunk placed outside the file.
std::unique_ptr<Chunk> readChunkTree(input::File& input, Tag expectedForm);

// The chunk's data: from its offset (plus 4 past its form, when it has one),
// its stored length. Throws input::InvalidRangeError when that leaves the file.
input::Range chunkRange(input::File& input, const Chunk& chunk);

// The path text of a sub-chunk under `parentPath`: "\" + parent + "\" + the
// tag, the form when not 0 and "[index]" when the index is not 0.
std::string makeChunkPath(std::string_view parentPath, Tag tag, Tag form, std::size_t index);

}  // namespace riff
