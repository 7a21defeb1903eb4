// Where a stored key sits, found by its exact text: the data type indexes
// answer most look-ups for a reference they hold with one hash probe and one
// comparison instead of a comparison per tree level and node. It learns a
// node's keys when a tree search first lands in it, so it never holds more
// than the nodes already read. An insertion moves entries between slots and
// nodes, so the first one turns the cache off for good.
//
// The places sit in one open-addressed table (linear probing, at most half
// full) with each key's hash beside them: a look-up touches the table once
// and the key's text only when the hashes agree, where a node-based map
// would chase a pointer or two more through memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace SearchUtil {

template <typename Node>
class CExactKeyCache {
 public:
  struct Place {
    Node* node = nullptr;
    std::size_t slot = 0;
  };

  // The place of the key stored as exactly `text`; a null node when none is
  // known.
  Place Find(std::u16string_view text) const {
    if (off_ || used_ == 0) return {};
    const std::size_t hash = Hash(text);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Entry& entry = table_[i];
      if (entry.node == nullptr) return {};
      if (entry.hash == hash && entry.node->keys[entry.slot].View() == text) return {entry.node, entry.slot};
    }
  }

  // Learns every key of the node; the keys' texts must stay where they are
  // while the cache is on. A text met before keeps its first place.
  void AddNode(Node* node) {
    if (off_ || node == nullptr || !nodes_.insert(node).second) return;
    for (std::size_t slot = 0; slot < node->keys.size(); ++slot) {
      if (node->keys[slot].IsNull()) continue;
      if (2 * (used_ + 1) > table_.size()) Grow();
      Add({Hash(node->keys[slot].View()), node, slot});
    }
  }

  void TurnOff() {
    off_ = true;
    table_ = {};
    used_ = 0;
    nodes_ = {};
  }

 private:
  struct Entry {
    std::size_t hash = 0;
    Node* node = nullptr;  // null: a free entry
    std::size_t slot = 0;
  };

  static std::size_t Hash(std::u16string_view text) { return std::hash<std::u16string_view>{}(text); }

  // Places the entry unless its text is there already; the table has room.
  void Add(const Entry& added) {
    const std::size_t mask = table_.size() - 1;
    const std::u16string_view text = added.node->keys[added.slot].View();
    for (std::size_t i = added.hash & mask;; i = (i + 1) & mask) {
      Entry& entry = table_[i];
      if (entry.node == nullptr) {
        entry = added;
        ++used_;
        return;
      }
      if (entry.hash == added.hash && entry.node->keys[entry.slot].View() == text) return;
    }
  }

  void Grow() {
    std::vector<Entry> old = std::move(table_);
    table_.assign(old.empty() ? 64 : 2 * old.size(), Entry{});
    used_ = 0;
    for (const Entry& entry : old)
      if (entry.node != nullptr) Add(entry);
  }

  std::vector<Entry> table_;  // a power of two entries, or none
  std::size_t used_ = 0;
  std::unordered_set<const Node*> nodes_;
  bool off_ = false;
};

}  // namespace SearchUtil
