// An index file over a tree fixture placed behind a few filler bytes, so that
// a tree's offsets are tested as relative to its base and not to the file;
// and what the insertion tests read of a tree's nodes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"

namespace vestamar::test {

struct TreeFile {
  static constexpr std::size_t kLead = 5;
  // Sized once and copied into: growing a vector of a known small size makes
  // GCC 12 warn about its own reallocation at -O2 (-Warray-bounds).
  explicit TreeFile(const std::vector<std::uint8_t>& tree) : bytes(kLead + tree.size(), 0xAB) {
    std::copy(tree.begin(), tree.end(), bytes.begin() + kLead);
    input = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*input);
    file->SeekTo(kLead);
  }
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> input;
  std::unique_ptr<SearchUtil::CIndexFile> file;
};

// The entry counts of a node's children, 0 for one not read.
template <typename Node>
std::vector<std::size_t> ChildCounts(const Node& node) {
  std::vector<std::size_t> counts;
  for (const auto& child : node.children) counts.push_back(child ? child->count : 0);
  return counts;
}

}  // namespace vestamar::test
