/*
 * Runs the decoder between an input file and a fixed buffer: readChunk feeds it, writePiece
 * collects its output, and any result but success becomes an exception.
 */
#include "files/implode/expand_imploded.h"

#include <algorithm>
#include <cstring>

#include "files/implode/explode.h"
#include "files/input/file.h"
#include "files/io/exceptions.h"

namespace input {
namespace {

struct Source {
  File& file;
  std::uint8_t* scratch;
  std::size_t chunkSize;
};

struct Destination {
  std::uint8_t* data;
  std::size_t capacity;
  std::size_t written;
};

unsigned readChunk(void* context, const unsigned char** data) {
  auto& source = *static_cast<Source*>(context);
  std::size_t count = std::min<std::size_t>(source.chunkSize, source.file.length() - source.file.position());
  if (count == 0) return 0;
  try {
    // The file ends up after the last chunk read, which may lie beyond the end of the imploded
    // stream.
    source.file.readBytes(source.scratch, count);
  } catch (const util::RuntimeError&) {
    // The error counts as the end of input, so Explode returns code 2.
    return 0;
  }
  *data = source.scratch;
  return static_cast<unsigned>(count);
}

int writePiece(void* context, const unsigned char* data, unsigned length) {
  auto& dest = *static_cast<Destination*>(context);
  // Compared with the room left, so no sum can overflow; a refused piece is not copied even in
  // part.
  if (length > dest.capacity - dest.written) return 1;
  std::memcpy(dest.data + dest.written, data, length);
  dest.written += length;
  return 0;
}

}  // namespace

std::size_t ExpandImploded(File& source, std::uint8_t* scratch, std::size_t chunkSize, std::uint8_t* dest,
                           std::size_t capacity) {
  // Capped so that a chunk's size fits the unsigned count readChunk returns.
  Source in{source, scratch, std::min<std::size_t>(chunkSize, 0xFFFFFFFFu)};
  Destination out{dest, capacity, 0};
  int result = Explode(readChunk, &in, writePiece, &out);
  if (result != ExplodeOk) throw io::ExpansionError(result);
  return out.written;
}

}  // namespace input
