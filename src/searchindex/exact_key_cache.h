// Where a stored key sits, found by its exact text: the data type indexes
// answer most look-ups for a reference they hold with one hash probe and one
// comparison instead of a comparison per tree level and node. It learns a
// node's keys when a tree search first lands in it, so it never holds more
// than the nodes already read. An insertion moves entries between slots and
// nodes, so the first one turns the cache off for good.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
    if (off_) return {};
    const auto it = places_.find(text);
    return it == places_.end() ? Place{} : it->second;
  }

  // Learns every key of the node; the keys' texts must stay where they are
  // while the cache is on.
  void AddNode(Node* node) {
    if (off_ || node == nullptr || !nodes_.insert(node).second) return;
    for (std::size_t slot = 0; slot < node->keys.size(); ++slot) {
      if (node->keys[slot].IsNull()) continue;
      places_.emplace(node->keys[slot].View(), Place{node, slot});
    }
  }

  void TurnOff() {
    off_ = true;
    places_ = {};
    nodes_ = {};
  }

 private:
  std::unordered_map<std::u16string_view, Place> places_;
  std::unordered_set<const Node*> nodes_;
  bool off_ = false;
};

}  // namespace SearchUtil
