// Writer of EFS volumes for tests: a header with its blob, then a tree of named
// entries (folders and files) laid out after the entry lists. The layout is
// described at the top of src/files/efs/volume.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/byte_writer.h"

namespace vestamar::test {

class EfsWriter {
 public:
  static constexpr std::uint32_t Version_1_0 = 0x01000000;

  explicit EfsWriter(std::uint32_t nameWidth = 32) : nameWidth_(nameWidth) {}

  EfsWriter& headerBlob(std::vector<std::uint8_t> blob);
  EfsWriter& signature(std::string_view fourCharacters);
  EfsWriter& version(std::uint32_t version);

  // Adds a file; "a/b/c.dat" adds the folders a and a/b when they are missing.
  EfsWriter& file(std::string_view path, std::vector<std::uint8_t> data);
  EfsWriter& file(std::string_view path, std::string_view text);
  // Adds an (empty) folder, and its parents.
  EfsWriter& folder(std::string_view path);
  // Adds a top-level file whose name field holds exactly these units (then the
  // zero padding), for names with zero or wide units.
  EfsWriter& rawFile(std::u16string_view nameUnits, std::vector<std::uint8_t> data);

  std::vector<std::uint8_t> build() const;

 private:
  struct Node {
    std::u16string name;
    bool isFolder = false;
    std::vector<std::uint8_t> data;
    std::vector<Node> children;
  };
  Node& folderNode(std::string_view path);
  void writeList(ByteWriter& w, const std::vector<Node>& nodes) const;

  std::uint32_t nameWidth_;
  std::string signature_ = "VEFS";
  std::uint32_t version_ = Version_1_0;
  std::vector<std::uint8_t> blob_;
  Node root_{u"", true, {}, {}};
};

// Pieces for hand-made (malformed) volumes.
// Writes the 52 + blob bytes before the top entry list.
void writeEfsHeader(ByteWriter& w, std::uint32_t nameWidth, const std::vector<std::uint8_t>& blob = {},
                    std::string_view signature = "VEFS", std::uint32_t version = EfsWriter::Version_1_0);
// Writes one entry record: offset, length (0 for a folder) and the name field.
void writeEfsEntry(ByteWriter& w, std::uint64_t offset, std::uint64_t length, std::u16string_view name,
                   std::uint32_t nameWidth);

}  // namespace vestamar::test
