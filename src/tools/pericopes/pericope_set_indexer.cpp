/*
 * Reads a stored reference tree into linked nodes and searches it for keys in a given relation to
 * a query. Load reads a node's own data before its children, which take their outer keys from it.
 * Find walks down from the root: children that qualify as a whole are collected with the lighter
 * filter test, those that may hold a match are searched further, and the rest are passed over.
 * Both the early stop and the bisection rely on keys standing in reference order.
 */
#include "tools/pericopes/pericope_set_indexer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/util/runtime_error.h"
#include "searchindex/index_file.h"

namespace LibraryTools {

namespace {

class PericopeIndexError : public util::RuntimeError {
 public:
  explicit PericopeIndexError(const std::string& problem) : RuntimeError("pericope reference index: " + problem) {}
};

// One reader serves one tree, as the record of visited nodes must cover all of it.
class TreeReader {
 public:
  TreeReader(SearchUtil::CIndexFile& file, std::uint32_t base) : file_(file), base_(base) {}

  std::unique_ptr<PericopeIndexNode> ReadNode(std::uint32_t offset, const PericopeIndexNode* parent, std::size_t child,
                                              int depth) {
    if (depth > CQelPericopeSetIndexer::kMaxDepth)
      throw PericopeIndexError("deeper than " + std::to_string(CQelPericopeSetIndexer::kMaxDepth) + " levels");
    // The sum is made in 64 bits, so a large offset cannot wrap round to a place inside the entry.
    const std::uint64_t at = std::uint64_t{base_} + offset;
    if (at >= file_.Length())
      throw PericopeIndexError("node offset " + std::to_string(offset) + " outside the entry");
    // Each position may be read once only, which stops offsets that lead back to an ancestor and
    // subtrees shared by two parents.
    if (!visited_.insert(at).second) throw PericopeIndexError("node at " + std::to_string(offset) + " reached twice");
    file_.SeekTo(at);

    auto node = std::make_unique<PericopeIndexNode>();
    std::uint8_t head[2] = {};
    file_.ReadBytes(head, 2);
    node->keyCount = head[0];
    node->leaf = head[1] != 0;
    const std::size_t n = node->keyCount;
    // An odd key count leaves the last key without a child. Child numbers stay below n / 2, so
    // both parent keys 2i and 2i+1 exist.
    const std::size_t childCount = node->leaf ? 0 : n / 2;
    if (childCount != 0) {
      node->childOffsets.resize(childCount);
      file_.ReadUInt32(node->childOffsets.data(), childCount);
    }
    node->keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      // In a node with a single key, that key is both first and last and takes the parent's first
      // key for the child.
      const bool edge = i == 0 || i + 1 == n;
      if (!edge || parent == nullptr) {
        ReadIndexKey(file_, node->keys[i].key);
      } else {
        // Keys 2i and 2i+1 of the parent bound this child.
        const std::size_t parentKey = 2 * child + (i == 0 ? 0 : 1);
        node->keys[i].key = parent->keys[parentKey].key;
      }
      if (node->leaf) file_.ReadVarUInt(node->keys[i].value);
    }
    node->bounds.resize(childCount);
    for (std::size_t i = 0; i < childCount; ++i) ReadIndexKey(file_, node->bounds[i]);

    // Children come last because reading one moves the shared file position; the node's keys and
    // bounds must be complete by then.
    node->children.resize(childCount);
    for (std::size_t i = 0; i < childCount; ++i)
      if (node->childOffsets[i] != 0) node->children[i] = ReadNode(node->childOffsets[i], node.get(), i, depth + 1);
    return node;
  }

 private:
  SearchUtil::CIndexFile& file_;
  std::uint32_t base_;
  std::unordered_set<std::uint64_t> visited_;
};

class Search {
 public:
  Search(const PericopeReferenceTests& tests, std::vector<std::uint32_t>& found) : tests_(tests), found_(found) {}

  void Node(const PericopeIndexNode& node) {
    if (node.leaf) {
      if (tests_.code() == kCompareEqual) {
        Bisect(node);
      } else {
        for (const PericopeIndexEntry& key : node.keys)
          if (tests_.Leaf(key.key)) found_.push_back(key.value);
      }
      return;
    }
    // Children that can match stand next to each other. Those before the run are skipped, and the
    // first one after it that fails both tests ends the search of this node.
    bool marked = false;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const unicode::ustring& first = node.keys[2 * i].key;
      const unicode::ustring& last = node.keys[2 * i + 1].key;
      if (tests_.Whole(first, last)) {
        CollectChild(node, i);
        marked = true;
      } else if (tests_.MayContain(first, last)) {
        if (node.children[i]) Node(*node.children[i]);
        marked = true;
      } else if (marked) {
        return;
      }
    }
  }

 private:
  // At most one key: the keys of a leaf are in reference order.
  void Bisect(const PericopeIndexNode& node) {
    // The positions are signed because `high` can become -1: with two keys the middle is 0, and a
    // query before that key sets it to -1. An empty leaf starts at -1 and finds nothing.
    std::int64_t low = 0, high = static_cast<std::int64_t>(node.keys.size()) - 1;
    while (low <= high) {
      const std::int64_t middle = (low + high) / 2;
      const std::int32_t order = tests_.OrderAgainst(node.keys[middle].key);
      if (order == 0) {
        found_.push_back(node.keys[middle].value);
        return;
      }
      if (low == high) return;
      if (order < 0)
        high = middle - 1;
      else
        low = middle + 1;
    }
  }

  // For these two codes a child is left out when neither its bound nor its last key passes the
  // filter. This relies on the bound standing for the child's other keys: if it fails, none of
  // them may pass.
  void CollectChild(const PericopeIndexNode& node, std::size_t i) {
    const PericopeCompareCode code = tests_.code();
    if ((code == kCompareIntersect || code == kCompareSuperset) && !node.bounds.empty() &&
        !tests_.Filter(node.bounds[i]) && !tests_.Filter(node.keys[2 * i + 1].key))
      return;
    if (node.children[i]) Collect(*node.children[i]);
  }

  // No Whole or MayContain test is made below this point; the keys between two qualifying end keys
  // are taken to qualify as well, up to Filter.
  void Collect(const PericopeIndexNode& node) {
    if (node.leaf) {
      for (const PericopeIndexEntry& key : node.keys)
        if (tests_.Filter(key.key)) found_.push_back(key.value);
      return;
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) CollectChild(node, i);
  }

  const PericopeReferenceTests& tests_;
  std::vector<std::uint32_t>& found_;
};

// Leaf indexes 4, 9 and 7 give 10. The largest 32-bit value is kept as it is, since adding 1 would
// wrap to 0 and hide it from the caller's range check.
std::uint32_t Limit(const PericopeIndexNode& node) {
  std::uint32_t limit = 0;
  if (node.leaf) {
    for (const PericopeIndexEntry& key : node.keys)
      limit = std::max<std::uint32_t>(limit, key.value == UINT32_MAX ? key.value : key.value + 1);
  }
  for (const auto& child : node.children)
    if (child) limit = std::max(limit, Limit(*child));
  return limit;
}

}  // namespace

void CQelPericopeSetIndexer::Load(SearchUtil::CIndexFile& file) {
  // Dropped first, so a failure further down leaves no old tree behind.
  root_.reset();
  // Taken before the root offset is read, as stored offsets count from that word.
  const std::uint32_t base = file.Tell();
  std::uint32_t rootOffset = 0;
  file.ReadUInt32(rootOffset);
  TreeReader reader(file, base);
  root_ = reader.ReadNode(rootOffset, nullptr, 0, 1);
}

// Adds to `found` without clearing it. The tests object refers to `reference` and lives only for
// this call.
void CQelPericopeSetIndexer::Find(const unicode::ustring& reference, PericopeCompareCode code,
                                  std::vector<std::uint32_t>& found) const {
  if (!root_) return;
  const PericopeReferenceTests tests(*compare_, reference, code);
  Search(tests, found).Node(*root_);
}

std::uint32_t CQelPericopeSetIndexer::IndexLimit() const { return root_ ? Limit(*root_) : 0; }

}  // namespace LibraryTools
