// CBTree: a read-only ordered map stored in an index file, whose nodes are
// read the first time a search needs them and kept until the tree goes.
//
// At the base position B (where the tree's header begins):
//   offset | size | meaning
//   0      | 4    | root offset, relative to B
// Each node, at B plus its offset:
//   0      | 1    | count n of entries
//   1      | 1    | leaf flag: 0 interior, anything else leaf
//   2      | 4(n+1) | interior only: child offsets relative to B, 0 = none
//   then   | ...  | n entries: key, then value, in the readers' formats
// Child i holds the keys before entry i; child n those after the last.
//
// Child offsets are the file's word: one outside the file, one already read
// (a cycle) or one deeper than 32 levels is an empty subtree, like offset 0.
// Errors of the file layer propagate; a node whose reading fails is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "searchindex/btree_base.h"
#include "searchindex/index_file.h"
#include "searchindex/term_matcher.h"

namespace SearchUtil {

namespace detail {
template <typename Key, typename Value>
struct CBTreeNode {
  std::uint8_t count = 0;
  bool leaf = true;
  CBTreeNode* parent = nullptr;
  unsigned depth = 0;
  std::vector<Key> keys;
  std::vector<Value> values;
  std::vector<std::uint32_t> childOffsets;        // interior: count + 1
  std::vector<std::unique_ptr<CBTreeNode>> children;     // interior: count + 1, null until loaded
};
}  // namespace detail

template <typename Key, typename Value, typename Compare, typename KeyIO, typename ValueIO>
class CBTree : public detail::CTreeBase<detail::CBTreeNode<Key, Value>, Compare, KeyIO, ValueIO> {
  using Base = detail::CTreeBase<detail::CBTreeNode<Key, Value>, Compare, KeyIO, ValueIO>;
  using Base::compare_, Base::keyIO_, Base::valueIO_, Base::file_, Base::root_;

 public:
  using Node = detail::CBTreeNode<Key, Value>;

  using Iterator = detail::CTreeIterator<Node>;

  explicit CBTree(Compare compare = Compare(), KeyIO keyIO = KeyIO(), ValueIO valueIO = ValueIO())
      : Base(std::move(compare), std::move(keyIO), std::move(valueIO)) {}
  using Base::End, Base::HasRoot, Base::LoadedNodeCount;

  // The file stays borrowed (and its position shared) for the tree's life.
  void Load(CIndexFile& file) {
    const std::uint32_t rootOffset = this->BeginLoad(file);
    root_ = ReadNode(rootOffset, nullptr, 0);
  }

  Node* Root() const { return root_.get(); }
  const KeyIO& GetKeyIO() const { return keyIO_; }

  Iterator Find(const Key& key) {
    for (Node* node = root_.get(); node != nullptr;) {
      const std::size_t b = LowerBound(*node, key);
      if (b < node->count && !compare_(key, node->keys[b])) return Iterator(static_cast<const Base*>(this), node, b);
      if (node->leaf) break;
      node = LoadChild(node, b);
    }
    return End();
  }

  Iterator Begin() { return root_ ? First(root_.get()) : End(); }

  Iterator Next(const Iterator& it) {
    Node* node = it.GetNode();
    if (node == nullptr) return End();
    const std::size_t slot = it.GetSlot();
    if (!node->leaf) {
      const Iterator below = First(LoadChild(node, slot + 1));
      if (!below.IsEnd()) return below;
    }
    if (slot + 1 < node->count) return Iterator(static_cast<const Base*>(this), node, slot + 1);
    return Climb(node);
  }

  // Reports, in key order, every entry the matcher accepts, reading only the
  // subtrees its answers lead into.
  template <typename Matcher, typename Sink>
  void Visit(const Matcher& matcher, Sink&& sink) {
    if (root_) VisitNode(root_.get(), matcher, sink);
  }

  // Places a new entry in memory (nothing is written) and answers it. Each
  // node on the way down is read before it changes; a full node (2t - 1
  // entries) first passes an entry to a neighbour with room, or is split.
  // The caller has made sure the key is not there yet.
  Iterator Insert(const Key& key, Value value) {
    if (!root_) root_ = std::make_unique<Node>();
    if (root_->count >= kFull) Rebalance(this->RaiseRoot(), 0);
    Node* node = this->LeafForInsert(
        kFull, [&](const Node& at) { return UpperBound(at, key); }, [this](Node* at, std::size_t i) { Rebalance(at, i); },
        [this](Node* at, std::size_t i) { return LoadChild(at, i); });
    const std::size_t slot = UpperBound(*node, key);
    node->keys.insert(node->keys.begin() + static_cast<std::ptrdiff_t>(slot), key);
    node->values.insert(node->values.begin() + static_cast<std::ptrdiff_t>(slot), std::move(value));
    ++node->count;
    return Iterator(static_cast<const Base*>(this), node, slot);
  }

  // Child i of an interior node, read on first use; null for an absent or
  // refused child.
  Node* LoadChild(Node* node, std::size_t i) {
    if (node == nullptr || node->leaf || i > node->count) return nullptr;
    if (node->children[i]) return node->children[i].get();
    const std::uint32_t offset = node->childOffsets[i];
    if (!this->MayRead(offset, node->depth + 1)) return nullptr;
    node->children[i] = ReadNode(offset, node, node->depth + 1);
    return node->children[i].get();
  }

  // The entry a stored byte path leads to: path[0] = L >= 1, path[1..L-1]
  // child numbers from the root down, path[L] the slot. A path that leaves
  // the tree resolves to End.
  Iterator FollowPath(const std::uint8_t* path, std::size_t size) {
    if (path == nullptr || size == 0 || path[0] == 0 || size < std::size_t{path[0]} + 1u) return End();
    const std::size_t length = path[0];
    Node* node = root_.get();
    for (std::size_t i = 1; i < length && node != nullptr; ++i) node = LoadChild(node, path[i]);
    if (node == nullptr || path[length] >= node->count) return End();
    return Iterator(static_cast<const Base*>(this), node, path[length]);
  }

 private:
  std::unique_ptr<Node> ReadNode(std::uint32_t offset, Node* parent, unsigned depth) {
    CIndexFile& file = this->SeekNode(offset);
    auto node = std::make_unique<Node>();
    std::uint8_t head[2] = {};
    file.ReadBytes(head, 2);
    node->count = head[0];
    node->leaf = head[1] != 0;
    node->parent = parent;
    node->depth = depth;
    if (!node->leaf) {
      node->childOffsets = input::ReadArray<std::uint32_t>(file.Input(), std::size_t{node->count} + 1);
      node->children.resize(node->childOffsets.size());
    }
    node->keys.resize(node->count);
    node->values.resize(node->count);
    for (std::size_t i = 0; i < node->count; ++i) {
      keyIO_.Read(file, node->keys[i]);
      valueIO_.Read(file, node->values[i]);
    }
    return node;
  }

  // Node capacity of in-memory insertion: nodes hold at most 2t - 1 entries.
  static constexpr std::size_t kCapacity = 80;
  static constexpr std::size_t kFull = 2 * kCapacity - 1;

  // Makes room in the full child i of `node` (not full itself): one entry
  // goes through the parent into a neighbour of the same kind with room,
  // the left one first; otherwise the child is split in two.
  void Rebalance(Node* node, std::size_t i) {
    Node* child = node->children[i].get();
    const auto roomy = [&](Node* neighbour) {
      return neighbour != nullptr && neighbour->leaf == child->leaf && neighbour->count < kFull - 1;
    };
    // A child over the capacity (a stored node may hold up to 255 entries)
    // is always split, so that no node grows past what a count can hold.
    if (child->count > kFull) {
      Split(node, i);
    } else if (i > 0 && roomy(LoadChild(node, i - 1))) {
      MoveLeft(node, i);
    } else if (i < node->count && roomy(LoadChild(node, i + 1))) {
      MoveRight(node, i);
    } else {
      Split(node, i);
    }
  }

  // Child i's first entry goes up, the parent's entry before it down to the
  // end of child i - 1.
  void MoveLeft(Node* node, std::size_t i) {
    Node* child = node->children[i].get();
    Node* left = node->children[i - 1].get();
    left->keys.push_back(std::move(node->keys[i - 1]));
    left->values.push_back(std::move(node->values[i - 1]));
    node->keys[i - 1] = std::move(child->keys.front());
    node->values[i - 1] = std::move(child->values.front());
    child->keys.erase(child->keys.begin());
    child->values.erase(child->values.begin());
    if (!child->leaf) Base::MoveChild(child, 0, left, left->children.size());
    ++left->count;
    --child->count;
  }

  // Child i's last entry goes up, the parent's entry after it down to the
  // front of child i + 1.
  void MoveRight(Node* node, std::size_t i) {
    Node* child = node->children[i].get();
    Node* right = node->children[i + 1].get();
    right->keys.insert(right->keys.begin(), std::move(node->keys[i]));
    right->values.insert(right->values.begin(), std::move(node->values[i]));
    node->keys[i] = std::move(child->keys.back());
    node->values[i] = std::move(child->values.back());
    child->keys.pop_back();
    child->values.pop_back();
    if (!child->leaf) Base::MoveChild(child, child->children.size() - 1, right, 0);
    ++right->count;
    --child->count;
  }

  // The middle entry of child i goes up into `node`, the entries after it to
  // a new right neighbour.
  void Split(Node* node, std::size_t i) {
    Node* child = node->children[i].get();
    const std::size_t middle = child->count / 2;
    auto right = std::make_unique<Node>();
    right->leaf = child->leaf;
    right->parent = node;
    right->depth = child->depth;
    right->keys.assign(std::make_move_iterator(child->keys.begin() + static_cast<std::ptrdiff_t>(middle) + 1),
                       std::make_move_iterator(child->keys.end()));
    right->values.assign(std::make_move_iterator(child->values.begin() + static_cast<std::ptrdiff_t>(middle) + 1),
                         std::make_move_iterator(child->values.end()));
    right->count = static_cast<std::uint8_t>(right->keys.size());
    if (!child->leaf) Base::MoveChildren(child, middle + 1, right.get());
    const auto at = static_cast<std::ptrdiff_t>(i);
    node->keys.insert(node->keys.begin() + at, std::move(child->keys[middle]));
    node->values.insert(node->values.begin() + at, std::move(child->values[middle]));
    node->childOffsets.insert(node->childOffsets.begin() + at + 1, 0);
    node->children.insert(node->children.begin() + at + 1, std::move(right));
    ++node->count;
    child->keys.resize(middle);
    child->values.resize(middle);
    child->count = static_cast<std::uint8_t>(middle);
  }

  std::size_t UpperBound(const Node& node, const Key& key) const {
    std::size_t low = 0, high = node.count;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (!compare_(key, node.keys[middle])) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  std::size_t LowerBound(const Node& node, const Key& key) const {
    std::size_t low = 0, high = node.count;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (compare_(node.keys[middle], key)) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  // The first entry of the subtree under `node` (absent children are empty).
  Iterator First(Node* node) {
    while (node != nullptr) {
      if (node->leaf) return node->count > 0 ? Iterator(static_cast<const Base*>(this), node, 0) : End();
      Node* child = LoadChild(node, 0);
      const Iterator below = First(child);
      if (!below.IsEnd()) return below;
      return node->count > 0 ? Iterator(static_cast<const Base*>(this), node, 0) : End();
    }
    return End();
  }

  // The entry after the whole subtree of `node`.
  Iterator Climb(Node* node) {
    for (Node* parent = node->parent; parent != nullptr; node = parent, parent = parent->parent) {
      std::size_t j = 0;
      while (j <= parent->count && parent->children[j].get() != node) ++j;
      if (j < parent->count) return Iterator(static_cast<const Base*>(this), parent, j);
    }
    return End();
  }

  template <typename Matcher, typename Sink>
  void VisitNode(Node* node, const Matcher& matcher, Sink& sink) {
    const std::size_t n = node->count;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t answer = matcher.Match(node->keys[i]);
      if ((answer & kMatchBefore) && !node->leaf)
        if (Node* child = LoadChild(node, i)) VisitNode(child, matcher, sink);
      if (answer & kMatchThis) sink(Iterator(static_cast<const Base*>(this), node, i));
      if (!(answer & kMatchAfter)) return;
      if (i + 1 == n && !node->leaf)
        if (Node* child = LoadChild(node, n)) VisitNode(child, matcher, sink);
    }
  }
};

}  // namespace SearchUtil
