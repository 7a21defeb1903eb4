/*
 * Turns a list path and a part tag into a chunk or a range of the index file. The free functions
 * work on a tree the caller holds or read a new one for a single look-up. IndexListLocator keeps
 * its tree between look-ups, so chunk pointers it hands out last only until its next Reset.
 */
#include "indexes/base/index_chunks.h"

#include <algorithm>
#include <charconv>

#include "core/util/runtime_error.h"
#include "files/io/exceptions.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"

namespace indexes {

std::unique_ptr<riff::Chunk> ReadIndexTree(input::File& input) {
  input.seek(0);
  return riff::readChunkTree(input, kIndexFileForm);
}

const riff::Chunk* FindIndexList(const riff::Chunk& root, std::string_view path) {
  // For "\STAX[1]" the backslash goes, the tag is STAX and the number 1 picks the second such
  // list, as occurrences count from 0.
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  if (path.size() < 4) return nullptr;
  const riff::Tag tag = riff::makeTag(path[0], path[1], path[2], path[3]);
  std::size_t occurrence = 0;
  if (path.size() > 4 && path[4] == '[') {
    const char* first = path.data() + 5;
    const char* last = path.data() + path.size();
    std::from_chars(first, last, occurrence);  // no digits: the first list
  }
  const auto found = root.find(tag, 0, occurrence);
  return found == root.end() ? nullptr : &*found;
}

const riff::Chunk* FindListPart(const riff::Chunk& list, riff::Tag tag) {
  const auto found = list.find(tag, 0);
  return found == list.end() ? nullptr : &*found;
}

std::optional<input::Range> FindListPartRange(input::File& input, std::string_view path, riff::Tag tag) {
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* list = FindIndexList(*tree, path);
  const riff::Chunk* part = list != nullptr ? FindListPart(*list, tag) : nullptr;
  if (part == nullptr || part->length() == 0) return std::nullopt;
  return riff::chunkRange(input, *part);
}

void IndexListLocator::Reset(input::File* input, std::string path) {
  input_ = input;
  path_ = std::move(path);
  tree_.reset();
  // A kept error belongs to the old input; left in place it would fail every look-up in the new
  // one.
  treeError_ = nullptr;
}

const riff::Chunk* IndexListLocator::FindPart(riff::Tag tag) {
  if (input_ == nullptr) return nullptr;
  if (treeError_) std::rethrow_exception(treeError_);
  if (!tree_) {
    try {
      tree_ = ReadIndexTree(*input_);
    } catch (const io::SystemError&) {
      // Passed on without being kept: tree_ and treeError_ both stay empty, so the next look-up
      // reads again.
      throw;
    } catch (const util::RuntimeError&) {
      treeError_ = std::current_exception();
      throw;
    }
  }
  const riff::Chunk* list = FindIndexList(*tree_, path_);
  return list != nullptr ? FindListPart(*list, tag) : nullptr;
}

bool IndexListLocator::ReadRecords(riff::Tag tag, std::int32_t index, std::int32_t recordSize, void* buffer,
                                   std::int32_t bytes) {
  if (input_ == nullptr || index < 0 || recordSize <= 0 || bytes < 0) return false;
  const riff::Chunk* part = FindPart(tag);
  if (part == nullptr) return false;
  // Multiplied in 64 bits, so a large index cannot wrap round to a place inside the part.
  const std::uint64_t place = std::uint64_t(index) * std::uint64_t(recordSize);
  // This also turns away an empty part, where even record 0 has no byte.
  if (place >= part->length()) return false;
  input::Range range = riff::chunkRange(*input_, *part);
  range.seek(static_cast<io::offset_t>(place));
  // In a part of 50 bytes, record 2 of 21 bytes starts at 42, so a request for 100 bytes reads 8.
  const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(bytes), range.length() - place);
  range.readBytes(buffer, static_cast<std::size_t>(count));
  return true;
}

}  // namespace indexes
