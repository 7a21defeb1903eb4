// An index file over a tree fixture placed behind a few filler bytes, so that
// a tree's offsets are tested as relative to its base and not to the file;
// and what the insertion tests read of a tree's nodes.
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

// The entry counts of a node's children, 0 for one not read.
template <typename Node>
std::vector<std::size_t> ChildCounts(const Node& node) {
  std::vector<std::size_t> counts;
  for (const auto& child : node.children) counts.push_back(child ? child->count : 0);
  return counts;
}

}  // namespace vestamar::test
