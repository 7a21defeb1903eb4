// Finding an index's lists in its index file (a chunk file of form "BIDX").
// A list path is "\" + a four-letter tag + an optional "[n]" for the n-th list
// of that tag; anything after that (a form, a language slot) is ignored.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/input/file.h"
#include "files/range/range.h"
#include "files/riff/chunk.h"
#include "files/riff/tag.h"

namespace indexes {

inline constexpr riff::Tag kIndexFileForm = riff::makeTag("BIDX");

// The parts of a list: its fixed-size records ("hlst") and the block of keys
// or texts the records point into ("klst").
inline constexpr riff::Tag kHeaderListTag = riff::makeTag("hlst");
inline constexpr riff::Tag kKeyListTag = riff::makeTag("klst");

// Seeks the input to 0 and reads the whole chunk tree of the index file.
std::unique_ptr<riff::Chunk> ReadIndexTree(input::File& input);

// The root sub-chunk (without a form) that the path names, or null.
const riff::Chunk* FindIndexList(const riff::Chunk& root, std::string_view path);

// The first sub-chunk with `tag` (and no form) of a chunk, or null.
const riff::Chunk* FindListPart(const riff::Chunk& list, riff::Tag tag);

// The `tag` part of the list the path names, from a chunk tree read afresh;
// nothing when the list or the part is missing, or the part is empty (it has
// nothing to read). The range borrows the input.
std::optional<input::Range> FindListPartRange(input::File& input, std::string_view path, riff::Tag tag);

// The parts of one list, for a search that reads many windows: the chunk
// tree is read once, on the first look-up, and kept for the locator's life.
// The input is borrowed; the file must not change while the locator lives.
class IndexListLocator {
 public:
  void Reset(input::File* input, std::string path);
  input::File* Input() const { return input_; }
  const std::string& Path() const { return path_; }
  // The list's sub-chunk with this tag, or null when the list or the part is
  // missing. Errors of the chunk tree are thrown; a tree the file's bytes
  // break fails every later look-up with the same error without being read
  // again (the file does not change), while a failed system read is tried
  // again on the next look-up.
  const riff::Chunk* FindPart(riff::Tag tag);
  // Reads `bytes` bytes of the part from record `index` on, fewer where the
  // part ends (the rest of the buffer is left as it was). False when the list
  // or part is missing or the record lies outside the part.
  bool ReadRecords(riff::Tag tag, std::int32_t index, std::int32_t recordSize, void* buffer, std::int32_t bytes);

 private:
  input::File* input_ = nullptr;
  std::string path_;
  std::unique_ptr<riff::Chunk> tree_;
  std::exception_ptr treeError_;
};

}  // namespace indexes
