// CRangeBTree: a read-only ordered map whose keys are ranges, searched by
// relation. Nodes are read on first need (or all at load, "preloaded") and
// kept until the tree goes.
//
// At the base position B: a u32 root offset relative to B. Each node:
//   offset | size    | meaning
//   0      | 1       | count n (an interior node's is even and not 0)
//   1      | 1       | leaf flag: 0 interior, anything else leaf
//   2      | 4(n/2)  | interior only: child offsets relative to B
//   then, in order:
//     root only: key 0;   leaves: value 0
//     for i = 1 .. n-2: key i, and in a leaf value i
//     root only: key n-1; leaves: value n-1
//     interior only: n/2 cover keys (the key of each child's subtree that
//     ends last)
// Entries 2i and 2i+1 of an interior node are the first and last keys of
// child i; a node below the root takes its own first and last key from that
// pair. A one-entry leaf thus stores its value (and, at the root, its key)
// twice.
//
// Compare(a, b, requested) answers the dtCompare flags of a towards b. Keys
// sort by start, then by end. Child offsets are checked as in CBTree; a node
// with no entries, or an interior node with an odd count, is refused with
// IndexFormatError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/interfaces/datatypes.h"
#include "searchindex/btree_base.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"

namespace SearchUtil {

// The relations Search answers, by number.
enum ERangeRelation : int {
  kRelationIntersect = 0,
  kRelationEqual = 1,
  kRelationNotEqual = 2,
  kRelationLess = 3,
  kRelationLessOrEqual = 4,
  kRelationGreater = 5,
  kRelationGreaterOrEqual = 6,
  kRelationContains = 7,      // the entry holds the query
  kRelationInside = 8,        // the entry lies in the query
  kRelationAll = 9,
  kRelationStartsEqual = 10,
  kRelationEndsEqual = 11,
};
inline constexpr int kRangeRelationCount = 12;

namespace detail {
// The tests of one relation over dtCompare flags of keys towards the query.
bool RangeEntryTest(int relation, std::uint32_t entry);
bool RangeDescentTest(int relation, std::uint32_t low, std::uint32_t high);
bool RangeWholeChildTest(int relation, std::uint32_t low, std::uint32_t high);
bool RangeScanTest(int relation, std::uint32_t entry);
inline constexpr std::uint32_t kAllRelations = 0xFFF;
}  // namespace detail

namespace detail {
template <typename Key, typename Value>
struct CRangeBTreeNode {
  std::uint8_t count = 0;
  bool leaf = true;
  CRangeBTreeNode* parent = nullptr;
  unsigned depth = 0;
  std::vector<Key> keys;
  std::vector<Value> values;                    // leaves only
  std::vector<std::uint32_t> childOffsets;      // interior: count / 2
  std::vector<std::unique_ptr<CRangeBTreeNode>> children;  // interior: count / 2
  std::vector<Key> covers;                      // interior: count / 2
};
}  // namespace detail

template <typename Key, typename Value, typename Compare, typename KeyIO, typename ValueIO>
class CRangeBTree : public detail::CTreeBase<detail::CRangeBTreeNode<Key, Value>, Compare, KeyIO, ValueIO> {
  using Base = detail::CTreeBase<detail::CRangeBTreeNode<Key, Value>, Compare, KeyIO, ValueIO>;
  using Base::compare_, Base::keyIO_, Base::valueIO_, Base::file_, Base::root_;

 public:
  using Node = detail::CRangeBTreeNode<Key, Value>;
  using Iterator = detail::CTreeIterator<Node>;

  explicit CRangeBTree(Compare compare = Compare(), KeyIO keyIO = KeyIO(), ValueIO valueIO = ValueIO())
      : Base(std::move(compare), std::move(keyIO), std::move(valueIO)) {}
  using Base::End, Base::HasRoot, Base::LoadedNodeCount;

  // With `preload`, reads every node now and then forgets the file.
  void Load(CIndexFile& file, bool preload = false) {
    const std::uint32_t rootOffset = this->BeginLoad(file);
    root_ = ReadNode(rootOffset, nullptr, 0, 0);
    if (preload) {
      LoadAll(root_.get());
      file_ = nullptr;
    }
  }

  bool HasFile() const { return file_ != nullptr; }
  Node* Root() const { return root_.get(); }
  const Compare& GetCompare() const { return compare_; }

  Iterator Begin() { return root_ ? First(root_.get()) : End(); }

  Iterator Next(const Iterator& it) {
    Node* node = it.GetNode();
    if (node == nullptr) return End();
    if (it.GetSlot() + 1 < node->count) return Iterator(static_cast<const Base*>(this), node, it.GetSlot() + 1);
    for (Node* parent = node->parent; parent != nullptr; node = parent, parent = parent->parent) {
      std::size_t j = 0;
      while (j < parent->children.size() && parent->children[j].get() != node) ++j;
      for (std::size_t k = j + 1; k < parent->children.size(); ++k) {
        const Iterator first = First(LoadChild(parent, k));
        if (!first.IsEnd()) return first;
      }
    }
    return End();
  }

  // The step back: from the end to the last entry; from a tree's first
  // entry to the end.
  Iterator Prev(const Iterator& it) {
    Node* node = it.GetNode();
    if (node == nullptr) return root_ ? Last(root_.get()) : End();
    if (it.GetSlot() > 0) return Iterator(static_cast<const Base*>(this), node, it.GetSlot() - 1);
    for (Node* parent = node->parent; parent != nullptr; node = parent, parent = parent->parent) {
      const std::size_t j = ChildIndex(*parent, node);
      for (std::size_t k = j; k-- > 0;) {
        const Iterator last = Last(LoadChild(parent, k));
        if (!last.IsEnd()) return last;
      }
    }
    return End();
  }

  // Calls sink(iterator) for every entry in the relation (0 to 11) to the
  // query.
  template <typename Sink>
  void Search(const Key& query, int relation, Sink&& sink) {
    if (root_ && relation >= 0 && relation < kRangeRelationCount) SearchNode(root_.get(), query, relation, sink);
  }

  // (floor, ceiling): both the equal entry when there is one; otherwise the
  // greatest entry before the key and the least after it (End where none).
  std::pair<Iterator, Iterator> FindBracket(const Key& key) {
    Node* node = root_.get();
    while (node != nullptr && !node->leaf) {
      std::size_t chosen = 0;
      for (std::size_t i = 0; i < node->children.size(); ++i)
        if (Order(node->keys[2 * i], key) <= 0) chosen = i;
      node = LoadChild(node, chosen);
    }
    if (node == nullptr) return {End(), End()};
    std::ptrdiff_t n = -1;
    for (std::size_t i = 0; i < node->count; ++i)
      if (Order(node->keys[i], key) <= 0) n = static_cast<std::ptrdiff_t>(i);
    if (n >= 0 && Order(node->keys[n], key) == 0) {
      const Iterator equal(this, node, static_cast<std::size_t>(n));
      return {equal, equal};
    }
    const Iterator floor = n >= 0 ? Iterator(static_cast<const Base*>(this), node, static_cast<std::size_t>(n)) : End();
    const Iterator ceiling = static_cast<std::size_t>(n + 1) < node->count
                                 ? Iterator(static_cast<const Base*>(this), node, static_cast<std::size_t>(n + 1))
                                 : Next(Iterator(static_cast<const Base*>(this), node, node->count - 1));
    return {floor, ceiling};
  }

  // The entry that ends last, the first of those in key order.
  Iterator MaxEnd() {
    Node* node = root_.get();
    while (node != nullptr && !node->leaf) node = LoadChild(node, LastEnding(node->covers));
    if (node == nullptr) return End();
    return Iterator(static_cast<const Base*>(this), node, LastEnding(node->keys));
  }

  // -1, 0 or 1: before (starts before, or together and ends before), equal,
  // after.
  int Order(const Key& a, const Key& b) const {
    const std::uint32_t flags = compare_(a, b, detail::kAllRelations);
    if (flags & dtCompareEqual) return 0;
    if ((flags & dtCompareStartsBefore) || ((flags & dtCompareStartsEqual) && (flags & dtCompareEndsBefore)))
      return -1;
    return 1;
  }

  // Places a new entry in memory (nothing is written) and answers it. Each
  // node on the way down is read before it changes; a full node (2t
  // entries) is split first. The pairs and cover keys above the leaf follow
  // the new entry. The caller has made sure no entry equals the key.
  Iterator Insert(const Key& key, Value value) {
    if (!root_) root_ = std::make_unique<Node>();
    if (root_->count >= kFull) {
      Node* old = root_.get();
      Node* top = this->RaiseRoot();
      top->keys = {old->keys.front(), old->keys.back()};
      top->covers = {CoverOf(*old)};
      top->count = 2;
      Split(top, 0);
    }
    Node* node = this->LeafForInsert(
        kFull, [&](const Node& at) { return ChildFor(at, key); }, [this](Node* at, std::size_t i) { Split(at, i); },
        [this](Node* at, std::size_t i) { return LoadChild(at, i); });
    const std::size_t slot = FirstAfter(node->count, key, [&](std::size_t i) -> const Key& { return node->keys[i]; });
    node->keys.insert(node->keys.begin() + static_cast<std::ptrdiff_t>(slot), key);
    node->values.insert(node->values.begin() + static_cast<std::ptrdiff_t>(slot), std::move(value));
    ++node->count;
    for (Node* below = node; below->parent != nullptr; below = below->parent) {
      Node* parent = below->parent;
      const std::size_t j = ChildIndex(*parent, below);
      parent->keys[2 * j] = below->keys.front();
      parent->keys[2 * j + 1] = below->keys.back();
      if (EndsLater(key, parent->covers[j])) parent->covers[j] = key;
    }
    return Iterator(static_cast<const Base*>(this), node, slot);
  }

  Node* LoadChild(Node* node, std::size_t i) {
    if (node == nullptr || node->leaf || i >= node->children.size()) return nullptr;
    if (node->children[i]) return node->children[i].get();
    const std::uint32_t offset = node->childOffsets[i];
    if (!this->MayRead(offset, node->depth + 1)) return nullptr;
    node->children[i] = ReadNode(offset, node, node->depth + 1, i);
    return node->children[i].get();
  }

 private:
  std::uint32_t Flags(const Key& a, const Key& b) const { return compare_(a, b, detail::kAllRelations); }

  // Node capacity of in-memory insertion: nodes hold at most 2t entries.
  static constexpr std::size_t kCapacity = 20;
  static constexpr std::size_t kFull = 2 * kCapacity;

  // The last child whose first key does not sort after the key; child 0
  // when every one does.
  std::size_t ChildFor(const Node& node, const Key& key) const {
    const std::size_t after = FirstAfter(node.children.size(), key, [&](std::size_t i) -> const Key& { return node.keys[2 * i]; });
    return after == 0 ? 0 : after - 1;
  }

  // The first of n keys in order (key(i) for i < n) that sorts after `key`;
  // n when none does.
  template <typename KeyAt>
  std::size_t FirstAfter(std::size_t n, const Key& key, KeyAt&& keyAt) const {
    std::size_t low = 0, high = n;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (Order(keyAt(middle), key) <= 0) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  static std::size_t ChildIndex(const Node& parent, const Node* child) {
    std::size_t j = 0;
    while (j + 1 < parent.children.size() && parent.children[j].get() != child) ++j;
    return j;
  }

  // Whether a ends after b, or with it and sorts first: the cover key is the
  // first in key order of those that end last.
  bool EndsLater(const Key& a, const Key& b) const {
    const std::uint32_t flags = Flags(a, b);
    return (flags & dtCompareEndsAfter) || ((flags & dtCompareEndsEqual) && Order(a, b) < 0);
  }

  // The key of the node's subtree that ends last.
  Key CoverOf(const Node& node) const {
    return node.leaf ? node.keys[LastEnding(node.keys)] : node.covers[LastEnding(node.covers)];
  }

  // Child i of `node` (not full itself) gives its upper half to a new right
  // neighbour; the pair and cover of each half are set in `node`.
  void Split(Node* node, std::size_t i) {
    Node* child = node->children[i].get();
    auto right = std::make_unique<Node>();
    right->leaf = child->leaf;
    right->parent = node;
    right->depth = child->depth;
    // Entries, or in an interior node whole pairs with their children.
    const std::size_t middle = child->leaf ? child->count / 2 : 2 * (child->children.size() / 2);
    const auto cut = static_cast<std::ptrdiff_t>(middle);
    right->keys.assign(child->keys.begin() + cut, child->keys.end());
    child->keys.resize(middle);
    if (child->leaf) {
      right->values.assign(std::make_move_iterator(child->values.begin() + cut),
                           std::make_move_iterator(child->values.end()));
      child->values.resize(middle);
    } else {
      right->covers.assign(child->covers.begin() + cut / 2, child->covers.end());
      child->covers.resize(middle / 2);
      Base::MoveChildren(child, middle / 2, right.get());
    }
    right->count = static_cast<std::uint8_t>(right->keys.size());
    child->count = static_cast<std::uint8_t>(middle);

    const auto at = static_cast<std::ptrdiff_t>(i);
    node->keys[2 * i + 1] = child->keys.back();
    node->keys.insert(node->keys.begin() + 2 * at + 2, {right->keys.front(), right->keys.back()});
    node->covers[i] = CoverOf(*child);
    node->covers.insert(node->covers.begin() + at + 1, CoverOf(*right));
    node->childOffsets.insert(node->childOffsets.begin() + at + 1, 0);
    node->children.insert(node->children.begin() + at + 1, std::move(right));
    node->count = static_cast<std::uint8_t>(node->keys.size());
  }

  std::unique_ptr<Node> ReadNode(std::uint32_t offset, Node* parent, unsigned depth, std::size_t childIndex) {
    CIndexFile& file = this->SeekNode(offset);
    auto node = std::make_unique<Node>();
    std::uint8_t head[2] = {};
    file.ReadBytes(head, 2);
    const std::size_t n = head[0];
    node->count = head[0];
    node->leaf = head[1] != 0;
    node->parent = parent;
    node->depth = depth;
    SEARCHINDEX_FORMAT_CHECK(n > 0, "a range tree node holds no entries");
    SEARCHINDEX_FORMAT_CHECK(node->leaf || n % 2 == 0, "a range tree interior node has an odd count");
    const bool root = parent == nullptr;
    node->keys.resize(n);
    if (node->leaf) node->values.resize(n);
    if (!node->leaf) {
      node->childOffsets = input::ReadArray<std::uint32_t>(file.Input(), n / 2);
      node->children.resize(n / 2);
    }
    if (root) keyIO_.Read(file, node->keys[0]);
    if (node->leaf) valueIO_.Read(file, node->values[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      keyIO_.Read(file, node->keys[i]);
      if (node->leaf) valueIO_.Read(file, node->values[i]);
    }
    if (root) keyIO_.Read(file, node->keys[n - 1]);
    if (node->leaf) valueIO_.Read(file, node->values[n - 1]);
    if (!node->leaf) {
      node->covers.resize(n / 2);
      for (auto& cover : node->covers) keyIO_.Read(file, cover);
    }
    if (!root) {
      node->keys[0] = parent->keys[2 * childIndex];
      node->keys[n - 1] = parent->keys[2 * childIndex + 1];
    }
    return node;
  }

  void LoadAll(Node* node) {
    if (node == nullptr || node->leaf) return;
    for (std::size_t i = 0; i < node->children.size(); ++i) LoadAll(LoadChild(node, i));
  }

  Iterator First(Node* node) {
    if (node == nullptr) return End();
    if (node->leaf) return Iterator(static_cast<const Base*>(this), node, 0);
    for (std::size_t i = 0; i < node->children.size(); ++i) {
      const Iterator first = First(LoadChild(node, i));
      if (!first.IsEnd()) return first;
    }
    return End();
  }

  // The last entry of the subtree; an absent or refused child is skipped.
  Iterator Last(Node* node) {
    if (node == nullptr || node->count == 0) return End();
    if (node->leaf) return Iterator(static_cast<const Base*>(this), node, node->count - 1u);
    for (std::size_t i = node->children.size(); i-- > 0;) {
      const Iterator last = Last(LoadChild(node, i));
      if (!last.IsEnd()) return last;
    }
    return End();
  }

  std::size_t LastEnding(const std::vector<Key>& keys) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (Flags(keys[i], keys[best]) & dtCompareEndsAfter) best = i;
    return best;
  }

  template <typename Sink>
  void Report(Node* node, std::size_t slot, Sink& sink) {
    sink(Iterator(static_cast<const Base*>(this), node, slot));
  }

  template <typename Sink>
  void SearchNode(Node* node, const Key& query, int relation, Sink& sink) {
    if (node->leaf) {
      if (relation == kRelationEqual) {
        std::ptrdiff_t low = 0, high = static_cast<std::ptrdiff_t>(node->count) - 1;
        while (low <= high) {
          const std::ptrdiff_t middle = low + (high - low) / 2;
          const int order = Order(node->keys[middle], query);
          if (order == 0) {
            Report(node, static_cast<std::size_t>(middle), sink);
            break;
          }
          if (order < 0) low = middle + 1;
          else high = middle - 1;
        }
        return;
      }
      for (std::size_t i = SkipEntriesBefore(*node, query, relation); i < node->count; ++i) {
        const std::uint32_t flags = Flags(node->keys[i], query);
        if (detail::RangeEntryTest(relation, flags)) Report(node, i, sink);
        // Entries sort by start: after one that lies wholly beyond the query
        // (or starts after it), none can lie inside it (or start with it).
        else if ((relation == kRelationInside && (flags & dtCompareGreaterThan)) ||
                 (relation == kRelationStartsEqual && (flags & dtCompareStartsAfter)))
          break;
      }
      return;
    }
    bool taken = false;
    for (std::size_t i = SkipChildrenBefore(*node, query, relation); i < node->children.size(); ++i) {
      const std::uint32_t low = Flags(node->keys[2 * i], query);
      const std::uint32_t high = Flags(node->keys[2 * i + 1], query);
      if (detail::RangeWholeChildTest(relation, low, high)) {
        ScanChild(node, i, query, relation, sink);
        taken = true;
      } else if (detail::RangeDescentTest(relation, low, high)) {
        if (Node* child = LoadChild(node, i)) SearchNode(child, query, relation, sink);
        taken = true;
      } else if (taken) {
        break;
      }
    }
  }

  // The first child a search can take. The relations that need a child's
  // last key not to start before the query skip, by halving, the children
  // whose last key does: last keys are in key order, so those come first.
  // A linear walk would ask two comparisons of each.
  std::size_t SkipChildrenBefore(const Node& node, const Key& query, int relation) const {
    if (relation != kRelationEqual && relation != kRelationStartsEqual && relation != kRelationInside &&
        relation != kRelationGreaterOrEqual)
      return 0;
    std::size_t low = 0, high = node.children.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (compare_(node.keys[2 * middle + 1], query, dtCompareStartsBefore) & dtCompareStartsBefore) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  // As SkipChildrenBefore over a leaf's entries: none that starts before
  // the query is inside it, starts with it or is equal or greater.
  std::size_t SkipEntriesBefore(const Node& node, const Key& query, int relation) const {
    if (relation != kRelationStartsEqual && relation != kRelationInside && relation != kRelationGreaterOrEqual) return 0;
    std::size_t low = 0, high = node.count;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (compare_(node.keys[middle], query, dtCompareStartsBefore) & dtCompareStartsBefore) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  template <typename Sink>
  void ScanChild(Node* node, std::size_t i, const Key& query, int relation, Sink& sink) {
    if ((relation == kRelationIntersect || relation == kRelationContains) &&
        !detail::RangeScanTest(relation, Flags(node->covers[i], query)) &&
        !detail::RangeScanTest(relation, Flags(node->keys[2 * i + 1], query)))
      return;
    // No entry of a subtree whose cover ends before the query ends with it:
    // without this, finding what ends at a position read every entry before it.
    if (relation == kRelationEndsEqual && (Flags(node->covers[i], query) & dtCompareEndsBefore)) return;
    Node* child = LoadChild(node, i);
    if (child == nullptr) return;
    if (child->leaf) {
      for (std::size_t j = 0; j < child->count; ++j)
        if (detail::RangeScanTest(relation, Flags(child->keys[j], query))) Report(child, j, sink);
      return;
    }
    for (std::size_t j = 0; j < child->children.size(); ++j) ScanChild(child, j, query, relation, sink);
  }
};

}  // namespace SearchUtil
