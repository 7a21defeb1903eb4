// Writer of RIFF-style chunk files for tests: the outer header, the "PRIV"
// directory ("lver" version, "pcr " root record and depth-first sub-records),
// then the data of every chunk. The layout is described at the top of
// src/files/riff/chunk_file.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestamar::test {

struct ChunkSpec {
  std::string tag;                 // four characters
  std::string form;                // four characters, or empty for none
  std::vector<std::uint8_t> data;  // the chunk's own bytes, before those of its sub-chunks
  std::vector<ChunkSpec> children;
  // Stored in the record instead of the real place, for malformed files.
  std::optional<std::uint32_t> offset;
  std::optional<std::uint32_t> length;
  std::optional<std::uint16_t> count;

  ChunkSpec() = default;
  ChunkSpec(std::string tag, std::string form = {}, std::vector<std::uint8_t> data = {})
      : tag(std::move(tag)), form(std::move(form)), data(std::move(data)) {}
  // Adds a sub-chunk and returns it, for building nested trees.
  ChunkSpec& add(ChunkSpec child);
};

class ChunkFileWriter {
 public:
  // The root record takes the outer tag and the file's form.
  explicit ChunkFileWriter(std::string form, std::string outerTag = "VSFF");

  ChunkSpec& root() { return root_; }
  ChunkFileWriter& version(std::uint16_t major, std::uint16_t minor, std::uint16_t third = 0,
                           std::uint16_t fourth = 0);
  // Added to the stored outer length (file length - 8).
  ChunkFileWriter& lengthDelta(std::int32_t delta);
  // Replaces the directory's tags, for old-style or broken files.
  ChunkFileWriter& directoryTags(std::string priv, std::string lver, std::string pcr);

  // Data of a chunk: its form (if any), its own bytes, then its sub-chunks'
  // data; the stored length counts the bytes after the form. The root record
  // covers the whole file after the outer form (offset 8).
  std::vector<std::uint8_t> build() const;

 private:
  std::string outerTag_;
  ChunkSpec root_;
  std::uint16_t version_[4] = {1, 1, 0, 0};
  std::int32_t lengthDelta_ = 0;
  std::string priv_ = "PRIV", lver_ = "lver", pcr_ = "pcr ";
};

// The tag value of four characters, first character in the low byte.
std::uint32_t chunkTag(std::string_view fourCharacters);

}  // namespace vestamar::test
