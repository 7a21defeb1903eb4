/*
 * Gives the file range of a chunk's data, screening out zero-length chunks first.
 */
#include "text/fontmaps/chunk_data.h"

#include "files/riff/chunk_file.h"

namespace fontmap {

std::optional<input::Range> ChunkData(input::File& file, const riff::Chunk& chunk) {
  if (chunk.length() == 0) return std::nullopt;
  return riff::chunkRange(file, chunk);
}

}  // namespace fontmap
