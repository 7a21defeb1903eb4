// An index file over a tree fixture placed behind a few filler bytes, so that
// a tree's offsets are tested as relative to its base and not to the file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"

namespace vestamar::test {

struct TreeFile {
  static constexpr std::size_t kLead = 5;
  explicit TreeFile(const std::vector<std::uint8_t>& tree) : bytes(kLead, 0xAB) {
    bytes.insert(bytes.end(), tree.begin(), tree.end());
    input = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*input);
    file->SeekTo(kLead);
  }
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> input;
  std::unique_ptr<SearchUtil::CIndexFile> file;
};

}  // namespace vestamar::test
