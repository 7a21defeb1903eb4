// The bag of a title: its pictures, stored in the title's chunk file (form
// "GTTL") as a chunk "BAGS" holding a directory "bdir" and one chunk "bagf"
// per picture, in directory order.
//
// Directory "bdir" (little-endian):
//
//   offset       | size | meaning
//   0            | 4    | entry count n (at most 65535: indexes are 16 bits)
//   4            | 4    | not used
//   8 + 264 i    | 8    | entry i: two words, not used
//   16 + 264 i   | 256  | entry i: name, NUL-terminated unless it fills the field
//
// A "bagf" chunk holds a block-expanded file (expanded/bcomp_file.h).
//
//   riff::TitleBag bag(chunkFile);      // reads the chunk tree
//   if (auto index = bag.find("cover.png"))
//     if (auto stored = bag.entry(*index)) { input::BCompFile expanded(*stored); ... }
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "files/range/range.h"
#include "files/riff/chunk.h"

namespace riff {

class TitleBag {
 public:
  static constexpr std::size_t kNameBytes = 256;
  static constexpr std::size_t kEntryBytes = 8 + kNameBytes;
  static constexpr std::size_t kMaxEntries = 65535;

  // Reads the chunk tree of the file from its start. Throws the errors of
  // readChunkTree. The file is borrowed and must outlive the bag.
  explicit TitleBag(input::File& chunkFile);
  ~TitleBag();
  TitleBag(const TitleBag&) = delete;
  TitleBag& operator=(const TitleBag&) = delete;

  // Whether the file has "BAGS" with "bdir" in it.
  bool hasDirectory() const { return directory_ != nullptr; }
  // The index of the first entry named `name`, letter case ignored, compared
  // within the name field; nothing without a directory or without a match.
  // Throws io::OverrunError for a count past the chunk's end or above
  // kMaxEntries.
  std::optional<std::size_t> find(std::string_view name) const;
  // The stored bytes of the index-th "bagf", or nothing when there is none.
  // Throws input::InvalidRangeError for a chunk outside the file.
  std::optional<input::Range> entry(std::size_t index) const;

 private:
  input::File& file_;
  std::unique_ptr<Chunk> root_;
  const Chunk* bags_ = nullptr;
  const Chunk* directory_ = nullptr;
};

}  // namespace riff
