/*
 * Copies a list part into a memory file that owns its bytes, and places files at a record. The
 * overload with a path finds the part in a fresh tree and hands it to the other.
 */
#include "indexes/base/list_part_file.h"

#include "files/io/exceptions.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"

namespace indexes {

std::unique_ptr<ListPartFile> LoadListPart(input::File& input, const riff::Chunk& part) {
  const io::offset_t length = part.length();
  // At least one byte is allocated, so an empty part still has a block to own.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[length == 0 ? 1 : length]);
  // An empty part has no range; its copy is an empty file.
  if (length != 0) riff::chunkRange(input, part).readBytes(bytes.get(), length);
  // Until the file exists, `bytes` keeps the block and frees it if this throws.
  auto file = std::make_unique<ListPartFile>(bytes.get(), length);
  bytes.release();  // the file owns the block now
  return file;
}

std::unique_ptr<ListPartFile> LoadListPart(input::File& input, std::string_view path, riff::Tag tag) {
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* list = FindIndexList(*tree, path);
  const riff::Chunk* part = list != nullptr ? FindListPart(*list, tag) : nullptr;
  return part != nullptr ? LoadListPart(input, *part) : nullptr;
}

void SeekRecord(input::File& file, std::int32_t record, std::int32_t recordSize) {
  const std::int64_t place = std::int64_t{record} * recordSize;
  // Five records of 21 bytes end at 105: record 5 passes, record 6 throws.
  if (place < 0 || place > std::int64_t{file.length()})
    throw io::OverrunError(file.length(), file.position(), static_cast<std::uint64_t>(place));
  file.seek(static_cast<io::offset_t>(place));
}

}  // namespace indexes
