// Doubly linked lists of pointers whose nodes come from pooled blocks. A
// position is a node; null means none. The lists never own what their elements
// point to. Operations on an empty list or a null position that need an element
// throw std::out_of_range; a position must come from the same list.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "core/collections/node_pool.h"
#include "core/collections/object.h"

template <class Element, MFCObjectType TypeCode>
class PooledList : public CObject {
 public:
  explicit PooledList(int32_t blockSize = 10) : pool_(blockSize) {}
  PooledList(const PooledList&) = delete;
  PooledList& operator=(const PooledList&) = delete;
  ~PooledList() override { RemoveAll(); }

  MFCObjectType GetObjectType() const override { return TypeCode; }

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  POSITION GetHeadPosition() const { return ToPosition(head_); }
  POSITION GetTailPosition() const { return ToPosition(tail_); }
  Element GetHead() const { return NonEmpty(head_)->element; }
  Element GetTail() const { return NonEmpty(tail_)->element; }

  POSITION AddHead(Element element) { return InsertBefore(GetHeadPosition(), element); }
  POSITION AddTail(Element element) { return InsertAfter(GetTailPosition(), element); }
  Element RemoveHead();
  Element RemoveTail();

  // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
  POSITION InsertBefore(POSITION position, Element element);
  POSITION InsertAfter(POSITION position, Element element);
  void RemoveAt(POSITION position);

  // Null for an index outside 0 to count - 1.
  POSITION FindIndex(int32_t index) const;
  // The first node after start (from the head when start is null) holding
  // element; null when there is none.
  POSITION Find(Element element, POSITION start = nullptr) const;

  Element& GetAt(POSITION position) { return FromPosition(position)->element; }
  Element GetAt(POSITION position) const { return FromPosition(position)->element; }
  void SetAt(POSITION position, Element element) { FromPosition(position)->element = element; }
  // The element at position; position moves on to the next (or previous) node.
  Element GetNext(POSITION& position) const;
  Element GetPrev(POSITION& position) const;

  // Empties the list and frees its storage; the elements are not deleted.
  void RemoveAll();

 protected:
  // Puts the other list's elements, in their order, before the first element
  // or after the last one.
  void AddHeadList(const PooledList* other);
  void AddTailList(const PooledList* other);

 private:
  struct Node {
    Node* next;
    Node* prev;
    Element element;
  };
  static_assert(std::is_trivially_destructible_v<Element>, "RemoveAll drops nodes unvisited");

  static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* FromPosition(POSITION position) {
    if (position == nullptr) throw std::out_of_range("null list position");
    return reinterpret_cast<Node*>(position);
  }
  static Node* NonEmpty(Node* end) {
    if (end == nullptr) throw std::out_of_range("list is empty");
    return end;
  }
  Node* Link(Node* prev, Node* next, Element element);
  void Unlink(Node* node);

  NodePool<Node> pool_;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
};

template <class Element, MFCObjectType TypeCode>
auto PooledList<Element, TypeCode>::Link(Node* prev, Node* next, Element element) -> Node* {
  Node* node = pool_.Make(Node{next, prev, element});
  (prev != nullptr ? prev->next : head_) = node;
  (next != nullptr ? next->prev : tail_) = node;
  ++count_;
  return node;
}

template <class Element, MFCObjectType TypeCode>
void PooledList<Element, TypeCode>::Unlink(Node* node) {
  (node->prev != nullptr ? node->prev->next : head_) = node->next;
  (node->next != nullptr ? node->next->prev : tail_) = node->prev;
  pool_.Free(node);
  if (--count_ == 0) RemoveAll();
}

template <class Element, MFCObjectType TypeCode>
POSITION PooledList<Element, TypeCode>::InsertBefore(POSITION position, Element element) {
  if (position == nullptr) return ToPosition(Link(nullptr, head_, element));
  Node* at = FromPosition(position);
  return ToPosition(Link(at->prev, at, element));
}

template <class Element, MFCObjectType TypeCode>
POSITION PooledList<Element, TypeCode>::InsertAfter(POSITION position, Element element) {
  if (position == nullptr) return ToPosition(Link(tail_, nullptr, element));
  Node* at = FromPosition(position);
  return ToPosition(Link(at, at->next, element));
}

template <class Element, MFCObjectType TypeCode>
void PooledList<Element, TypeCode>::AddHeadList(const PooledList* other) {
  // Counted, so that adding a list to itself ends.
  Node* node = other->tail_;
  for (int32_t n = other->count_; n > 0; --n, node = node->prev) AddHead(node->element);
}

template <class Element, MFCObjectType TypeCode>
void PooledList<Element, TypeCode>::AddTailList(const PooledList* other) {
  Node* node = other->head_;
  for (int32_t n = other->count_; n > 0; --n, node = node->next) AddTail(node->element);
}

template <class Element, MFCObjectType TypeCode>
Element PooledList<Element, TypeCode>::RemoveHead() {
  Node* node = NonEmpty(head_);
  Element element = node->element;
  Unlink(node);
  return element;
}

template <class Element, MFCObjectType TypeCode>
Element PooledList<Element, TypeCode>::RemoveTail() {
  Node* node = NonEmpty(tail_);
  Element element = node->element;
  Unlink(node);
  return element;
}

template <class Element, MFCObjectType TypeCode>
void PooledList<Element, TypeCode>::RemoveAt(POSITION position) {
  Unlink(FromPosition(position));
}

template <class Element, MFCObjectType TypeCode>
POSITION PooledList<Element, TypeCode>::FindIndex(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  Node* node = head_;
  while (index-- > 0) node = node->next;
  return ToPosition(node);
}

template <class Element, MFCObjectType TypeCode>
POSITION PooledList<Element, TypeCode>::Find(Element element, POSITION start) const {
  Node* node = start == nullptr ? head_ : FromPosition(start)->next;
  while (node != nullptr && node->element != element) node = node->next;
  return ToPosition(node);
}

template <class Element, MFCObjectType TypeCode>
Element PooledList<Element, TypeCode>::GetNext(POSITION& position) const {
  Node* node = FromPosition(position);
  position = ToPosition(node->next);
  return node->element;
}

template <class Element, MFCObjectType TypeCode>
Element PooledList<Element, TypeCode>::GetPrev(POSITION& position) const {
  Node* node = FromPosition(position);
  position = ToPosition(node->prev);
  return node->element;
}

template <class Element, MFCObjectType TypeCode>
void PooledList<Element, TypeCode>::RemoveAll() {
  head_ = tail_ = nullptr;
  count_ = 0;
  pool_.ReleaseAll();  // the nodes hold plain pointers: nothing to destroy
}

// A list of object pointers (not owned).
class CObList : public PooledList<CObject*, MFCObjectType::ObList> {
 public:
  using PooledList::PooledList;
  using PooledList::AddHead;
  using PooledList::AddTail;
  void AddHead(const CObList* other) { AddHeadList(other); }
  void AddTail(const CObList* other) { AddTailList(other); }
};

template <class Type, class ArgType>
class CList;

// The one instance the engine uses: a list of untyped pointers.
template <>
class CList<void*, void*> : public PooledList<void*, MFCObjectType::PtrList> {
 public:
  using PooledList::PooledList;
  using PooledList::AddHead;
  using PooledList::AddTail;
  void AddHead(const CList* other) { AddHeadList(other); }
  void AddTail(const CList* other) { AddTailList(other); }
};
