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
      node->childOffsets.resize(std::size_t{node->count} + 1);
      file.ReadUInt32(node->childOffsets.data(), node->childOffsets.size());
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
