// A pericope set's reference index, read whole into memory, and its search.
// The stored tree (little-endian; texts and indexes in the index file's
// string and varint forms):
//   base + 0       32-bit root offset, from the base
//   node           8-bit key count n, 8-bit leaf flag (non-zero: leaf);
//                  an internal node then n/2 32-bit child offsets
//   keys           key 0's text (root only), in a leaf its pericope index;
//                  keys 1 .. n-2: text and, in a leaf, index; key n-1's text
//                  (root only), in a leaf its index
//   bounds         an internal node ends with n/2 bound texts, one a child
// Keys 2i and 2i+1 of an internal node are the first and last keys of child
// i, which stores neither text itself. A child offset of 0 stands for a child
// without keys, which the search passes over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/interfaces/datatypes.h"
#include "core/unicode/ustring.h"
#include "library/neighbouring_tools.h"
#include "tools/pericopes/pericope_compare_codes.h"

namespace SearchUtil {
class CIndexFile;
}

namespace LibraryTools {

struct PericopeIndexNode {
  std::uint8_t keyCount = 0;
  bool leaf = false;
  std::vector<PericopeIndexEntry> keys;
  // Internal nodes: one per child.
  std::vector<std::uint32_t> childOffsets;
  std::vector<std::unique_ptr<PericopeIndexNode>> children;  // null for offset 0
  std::vector<unicode::ustring> bounds;
};

class CQelPericopeSetIndexer {
 public:
  // Deeper trees are refused as broken: 2000 pericopes need three levels.
  static constexpr int kMaxDepth = 16;

  // `compare` stays borrowed for the indexer's lifetime.
  explicit CQelPericopeSetIndexer(IQelDataTypeCompare& compare) : compare_(&compare) {}

  // Reads the whole tree from the file's current position (the base).
  // Throws the reader's errors, and util::RuntimeError for a child offset
  // outside the entry, a node reached twice or a tree deeper than kMaxDepth;
  // the indexer is then left empty.
  void Load(SearchUtil::CIndexFile& file);

  // The pericope indexes of the leaf keys that stand in `code`'s relation to
  // `reference`, in the order found.
  void Find(const unicode::ustring& reference, PericopeCompareCode code, std::vector<std::uint32_t>& found) const;

  // One past the largest pericope index of any leaf key (0 when none).
  std::uint32_t IndexLimit() const;

  IQelDataTypeCompare& compare() const { return *compare_; }
  const PericopeIndexNode* root() const { return root_.get(); }

 private:
  IQelDataTypeCompare* compare_;
  std::unique_ptr<PericopeIndexNode> root_;
};

}  // namespace LibraryTools
