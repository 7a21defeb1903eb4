// The storage behind the engine's hash maps: a fixed table of 17 buckets,
// allocated at the first insertion, whose chains hold associations from pooled
// blocks; a new association goes to the head of its chain. Iteration runs by
// bucket number and, within a bucket, from the newest association. When the
// last association goes, all memory is released.
//
// Traits supply: Key (as stored), KeyArg (as passed), Value, and the static
// functions Hash(KeyArg) -> an unsigned integer and Equal(const Key&, KeyArg).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "core/collections/node_pool.h"
#include "core/collections/object.h"

template <class Traits>
class HashMapStorage {
 public:
  using Key = typename Traits::Key;
  using KeyArg = typename Traits::KeyArg;
  using Value = typename Traits::Value;

  static constexpr uint32_t kBucketCount = 17;

  struct Association {
    Association* next;
    uint32_t bucket;
    Key key;
    Value value;
  };

  explicit HashMapStorage(int32_t blockSize) : pool_(blockSize) {}
  HashMapStorage(const HashMapStorage&) = delete;
  HashMapStorage& operator=(const HashMapStorage&) = delete;
  ~HashMapStorage() { RemoveAll(); }

  int32_t GetCount() const { return count_; }

  Association* Find(KeyArg key) const {
    if (buckets_ == nullptr) return nullptr;
    for (Association* a = buckets_[BucketOf(key)]; a != nullptr; a = a->next) {
      if (Traits::Equal(a->key, key)) return a;
    }
    return nullptr;
  }

  // The key's association, made with a value-initialised value when absent.
  Association& FindOrAdd(KeyArg key) {
    if (Association* found = Find(key)) return *found;
    if (buckets_ == nullptr) buckets_ = std::make_unique<Association*[]>(kBucketCount);
    const uint32_t bucket = BucketOf(key);
    Association* a = pool_.Make(Association{buckets_[bucket], bucket, Key(key), Value()});
    buckets_[bucket] = a;
    ++count_;
    return *a;
  }

  // False when the key is absent.
  bool Remove(KeyArg key) {
    if (buckets_ == nullptr) return false;
    for (Association** link = &buckets_[BucketOf(key)]; *link != nullptr; link = &(*link)->next) {
      if (Traits::Equal((*link)->key, key)) {
        Association* a = *link;
        *link = a->next;
        pool_.Free(a);
        if (--count_ == 0) RemoveAll();
        return true;
      }
    }
    return false;
  }

  void RemoveAll() {
    if (buckets_ != nullptr) {
      for (uint32_t b = 0; b < kBucketCount; ++b) {
        for (Association* a = buckets_[b]; a != nullptr;) {
          Association* next = a->next;
          pool_.Free(a);
          a = next;
        }
      }
    }
    buckets_.reset();
    count_ = 0;
    pool_.ReleaseAll();
  }

  POSITION GetStartPosition() const { return count_ != 0 ? BeforeStart() : nullptr; }

  // The association at position; position moves to the next one, or to null
  // after the last. position must not be null.
  const Association* GetNextAssoc(POSITION& position) const {
    if (position == nullptr) throw std::out_of_range("null map position");
    const Association* a = position == BeforeStart() ? FirstFrom(0) : ToAssociation(position);
    if (a == nullptr) {
      position = nullptr;
      return nullptr;
    }
    const Association* next = a->next != nullptr ? a->next : FirstFrom(a->bucket + 1);
    position = reinterpret_cast<POSITION>(const_cast<Association*>(next));
    return a;
  }

  int32_t GetBlockSize() const { return pool_.GetBlockSize(); }
  bool HasBuckets() const { return buckets_ != nullptr; }

 private:
  static uint32_t BucketOf(KeyArg key) { return static_cast<uint32_t>(Traits::Hash(key) % kBucketCount); }
  static POSITION BeforeStart() { return reinterpret_cast<POSITION>(~uintptr_t{0}); }
  static const Association* ToAssociation(POSITION position) {
    return reinterpret_cast<const Association*>(position);
  }
  const Association* FirstFrom(uint32_t bucket) const {
    if (buckets_ == nullptr) return nullptr;
    for (; bucket < kBucketCount; ++bucket) {
      if (buckets_[bucket] != nullptr) return buckets_[bucket];
    }
    return nullptr;
  }

  std::unique_ptr<Association*[]> buckets_;
  int32_t count_ = 0;
  NodePool<Association> pool_;
};
