// Hash maps keyed by pointers, 32-bit and 16-bit values. Keys hash to bucket
// (key >> 4) mod 17; pointer keys keep their full width. Values are not owned.
#pragma once

#include <cstdint>

#include "core/collections/hash_map.h"

namespace detail {

struct PtrKeyTraits {
  using Key = uintptr_t;
  using KeyArg = uintptr_t;
  using Value = void*;
  static uintptr_t Hash(uintptr_t key) { return key >> 4; }
  static bool Equal(uintptr_t a, uintptr_t b) { return a == b; }
};

struct WordKeyTraits {
  using Key = uint16_t;
  using KeyArg = uint16_t;
  using Value = void*;
  static uint32_t Hash(uint16_t key) { return static_cast<uint32_t>(key >> 4); }
  static bool Equal(uint16_t a, uint16_t b) { return a == b; }
};

}  // namespace detail

class CMapPtrToPtr : public CObject {
 public:
  // A block size below 1 takes 10.
  explicit CMapPtrToPtr(int32_t blockSize = 10) : map_(blockSize) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::MapPtrToPtr; }

  int32_t GetCount() const { return map_.GetCount(); }
  bool IsEmpty() const { return GetCount() == 0; }
  // Leaves value untouched when the key is absent.
  bool Lookup(void* key, void*& value) const { return LookupKey(Raw(key), value); }
  // The key's value, inserted as null when the key is absent.
  void*& operator[](void* key) { return map_.FindOrAdd(Raw(key)).value; }
  void SetAt(void* key, void* value) { (*this)[key] = value; }
  bool RemoveKey(void* key) { return map_.Remove(Raw(key)); }
  void RemoveAll() { map_.RemoveAll(); }

  POSITION GetStartPosition() const { return map_.GetStartPosition(); }
  void GetNextAssoc(POSITION& position, void*& key, void*& value) const;

 protected:
  using Storage = HashMapStorage<detail::PtrKeyTraits>;
  static uintptr_t Raw(void* key) { return reinterpret_cast<uintptr_t>(key); }
  bool LookupKey(uintptr_t key, void*& value) const;
  const Storage::Association* NextAssoc(POSITION& position) const { return map_.GetNextAssoc(position); }

  Storage map_;
};

// Same storage with 32-bit unsigned keys.
class CMapDWordToPtr : public CMapPtrToPtr {
 public:
  using CMapPtrToPtr::CMapPtrToPtr;
  MFCObjectType GetObjectType() const override { return MFCObjectType::MapDWordToPtr; }

  bool Lookup(uint32_t key, void*& value) const { return LookupKey(key, value); }
  void*& operator[](uint32_t key) { return map_.FindOrAdd(key).value; }
  void SetAt(uint32_t key, void* value) { (*this)[key] = value; }
  bool RemoveKey(uint32_t key) { return map_.Remove(key); }
  void GetNextAssoc(POSITION& position, uint32_t& key, void*& value) const;
};

class CMapWordToPtr : public CObject {
 public:
  // A block size below 1 takes 10.
  explicit CMapWordToPtr(int32_t blockSize = 10) : map_(blockSize) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::MapWordToPtr; }

  int32_t GetCount() const { return map_.GetCount(); }
  bool IsEmpty() const { return GetCount() == 0; }
  bool Lookup(uint16_t key, void*& value) const;
  void*& operator[](uint16_t key) { return map_.FindOrAdd(key).value; }
  void SetAt(uint16_t key, void* value) { (*this)[key] = value; }
  bool RemoveKey(uint16_t key) { return map_.Remove(key); }
  void RemoveAll() { map_.RemoveAll(); }

  POSITION GetStartPosition() const { return map_.GetStartPosition(); }
  void GetNextAssoc(POSITION& position, uint16_t& key, void*& value) const;

 private:
  HashMapStorage<detail::WordKeyTraits> map_;
};
