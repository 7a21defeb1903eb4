// Storage for the nodes of lists and the associations of maps: nodes come from
// zero-filled blocks of a fixed number of slots and return to a free list, so
// a container that keeps elements allocates nothing per node. The owner
// releases every block at once when its last node is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class Node>
class NodePool {
 public:
  // A block size below 1 takes the usual 10.
  explicit NodePool(int32_t blockSize) : blockSize_(blockSize > 0 ? blockSize : 10) {}
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  template <class... Args>
  Node* Make(Args&&... args) {
    if (free_ == nullptr) AddBlock();
    FreeLink* link = free_;
    free_ = link->next;
    link->~FreeLink();
    return ::new (static_cast<void*>(link)) Node(std::forward<Args>(args)...);
  }

  void Free(Node* node) {
    node->~Node();
    free_ = ::new (static_cast<void*>(node)) FreeLink{free_};
  }

  // Only when no node made here is alive any more.
  void ReleaseAll() {
    free_ = nullptr;
    blocks_.clear();
  }

  int32_t GetBlockSize() const { return blockSize_; }

 private:
  struct FreeLink {
    FreeLink* next;
  };
  struct alignas(Node) alignas(FreeLink) Slot {
    unsigned char bytes[sizeof(Node) > sizeof(FreeLink) ? sizeof(Node) : sizeof(FreeLink)];
  };

  void AddBlock() {
    blocks_.push_back(std::make_unique<Slot[]>(static_cast<size_t>(blockSize_)));
    Slot* slots = blocks_.back().get();
    // Pushed from the last slot so that slots are handed out in address order.
    for (int32_t i = blockSize_ - 1; i >= 0; --i) {
      free_ = ::new (static_cast<void*>(&slots[i])) FreeLink{free_};
    }
  }

  int32_t blockSize_;
  FreeLink* free_ = nullptr;
  std::vector<std::unique_ptr<Slot[]>> blocks_;
};
