// What the B-trees over index files check before following a child offset
// read from the file: the offset lies inside the file, the node sits no
// deeper than kMaxTreeDepth, and no node's bytes are read twice (every node
// of a real tree has its own place, so a repeated offset is a cycle or a
// shared subtree a hostile file made up). A refused child is an empty
// subtree, logged once per tree.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <unordered_set>
#include <utility>

#include "searchindex/index_file.h"

namespace SearchUtil::detail {

inline constexpr unsigned kMaxTreeDepth = 32;

class CTreeLoadGuard {
 public:
  void Reset() {
    loaded_.clear();
    logged_ = false;
  }
  // True when the node at base + offset, `depth` levels below the root, may
  // be read; notes it as read.
  bool Admit(const CIndexFile& file, std::uint64_t base, std::uint32_t offset, unsigned depth);
  std::size_t LoadedCount() const { return loaded_.size(); }

 private:
  void Refuse(const char* why, std::uint64_t position);

  std::unordered_set<std::uint64_t> loaded_;
  bool logged_ = false;
};

// A position in a tree: (tree, node, slot); the end is (tree, null, 0).
// Valid as long as the tree, since loaded nodes are never given up.
template <typename Node>
class CTreeIterator {
 public:
  CTreeIterator() = default;
  CTreeIterator(const void* tree, Node* node, std::size_t slot) : tree_(tree), node_(node), slot_(slot) {}
  bool IsEnd() const { return node_ == nullptr; }
  const auto& GetKey() const { return node_->keys[slot_]; }
  auto& GetValue() const { return node_->values[slot_]; }
  Node* GetNode() const { return node_; }
  std::size_t GetSlot() const { return slot_; }
  friend bool operator==(const CTreeIterator&, const CTreeIterator&) = default;

 private:
  const void* tree_ = nullptr;
  Node* node_ = nullptr;
  std::size_t slot_ = 0;
};

// What both trees hold: the readers and order, the borrowed file, the base
// position B of the tree's header, the root and the load guard.
template <typename Node, typename Compare, typename KeyIO, typename ValueIO>
class CTreeBase {
 public:
  using Iterator = CTreeIterator<Node>;

  CTreeBase(const CTreeBase&) = delete;
  CTreeBase& operator=(const CTreeBase&) = delete;

  bool HasRoot() const { return root_ != nullptr; }
  Iterator End() const { return Iterator(this, nullptr, 0); }
  // Nodes read so far, the root included.
  std::size_t LoadedNodeCount() const { return guard_.LoadedCount(); }

 protected:
  CTreeBase(Compare compare, KeyIO keyIO, ValueIO valueIO)
      : compare_(std::move(compare)), keyIO_(std::move(keyIO)), valueIO_(std::move(valueIO)) {}
  ~CTreeBase() = default;

  // Drops the old tree, takes the file at the tree's header and reads the
  // root offset; the file stays borrowed (its position shared) meanwhile.
  std::uint32_t BeginLoad(CIndexFile& file) {
    root_.reset();
    guard_.Reset();
    file_ = &file;
    base_ = file.Tell();
    std::uint32_t rootOffset = 0;
    file.ReadUInt32(rootOffset);
    guard_.Admit(file, base_, rootOffset, 0);
    return rootOffset;
  }
  // True when a child at `offset`, `depth` levels down, is there to read.
  bool MayRead(std::uint32_t offset, unsigned depth) {
    return offset != 0 && file_ != nullptr && guard_.Admit(*file_, base_, offset, depth);
  }
  CIndexFile& SeekNode(std::uint32_t offset) {
    file_->SeekTo(base_ + offset);
    return *file_;
  }
  // Puts a new interior root above the old one and moves the loaded nodes a
  // level down, so that the depth limit still counts from the root.
  Node* RaiseRoot() {
    auto top = std::make_unique<Node>();
    top->leaf = false;
    top->childOffsets.push_back(0);
    root_->parent = top.get();
    Deepen(root_.get());
    top->children.push_back(std::move(root_));
    root_ = std::move(top);
    return root_.get();
  }
  // The leaf an insertion goes down to from the root: childFor(node) names
  // the child to take, load(node, i) reads it, and a child holding `full`
  // entries or more is first given room by makeRoom(node, i).
  template <typename ChildFor, typename MakeRoom, typename Load>
  Node* LeafForInsert(std::size_t full, ChildFor&& childFor, MakeRoom&& makeRoom, Load&& load) {
    Node* node = root_.get();
    while (!node->leaf) {
      std::size_t i = childFor(*node);
      Node* child = ChildForInsert(node, i, load);
      if (child->count >= full) {
        makeRoom(node, i);
        i = childFor(*node);
        child = ChildForInsert(node, i, load);
      }
      node = child;
    }
    return node;
  }
  // Child i of an interior node for an insertion: an absent or refused
  // child gives way to a new empty leaf, so that the entry still has a place.
  template <typename Load>
  static Node* ChildForInsert(Node* node, std::size_t i, Load& load) {
    if (Node* child = load(node, i)) return child;
    auto leaf = std::make_unique<Node>();
    leaf->parent = node;
    leaf->depth = node->depth + 1;
    node->childOffsets[i] = 0;
    node->children[i] = std::move(leaf);
    return node->children[i].get();
  }
  // Moves child k of `from`, loaded or not, to slot `at` of `to`.
  static void MoveChild(Node* from, std::size_t k, Node* to, std::size_t at) {
    if (from->children[k]) from->children[k]->parent = to;
    to->children.insert(to->children.begin() + static_cast<std::ptrdiff_t>(at), std::move(from->children[k]));
    to->childOffsets.insert(to->childOffsets.begin() + static_cast<std::ptrdiff_t>(at), from->childOffsets[k]);
    from->children.erase(from->children.begin() + static_cast<std::ptrdiff_t>(k));
    from->childOffsets.erase(from->childOffsets.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // Moves children [from, end) of `node` to the end of `to`'s children,
  // loaded or not.
  static void MoveChildren(Node* node, std::size_t from, Node* to) {
    for (std::size_t k = from; k < node->children.size(); ++k) {
      if (node->children[k]) node->children[k]->parent = to;
      to->children.push_back(std::move(node->children[k]));
      to->childOffsets.push_back(node->childOffsets[k]);
    }
    node->children.resize(from);
    node->childOffsets.resize(from);
  }

  static void Deepen(Node* node) {
    if (node == nullptr) return;
    ++node->depth;
    for (auto& child : node->children) Deepen(child.get());
  }

  Compare compare_;
  KeyIO keyIO_;
  ValueIO valueIO_;
  CIndexFile* file_ = nullptr;
  std::uint64_t base_ = 0;
  std::unique_ptr<Node> root_;
  CTreeLoadGuard guard_;
};

}  // namespace SearchUtil::detail
