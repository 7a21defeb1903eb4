// Maps holding 8-bit text: CMapStringToOb keys objects (not owned) by a copy of
// a text; CMapDWordToStringPtr owns copies of texts under 32-bit keys.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/collections/hash_map.h"
#include "core/collections/ptr_maps.h"
#include "core/port/cstring.h"

namespace detail {

struct TextKeyTraits {
  using Key = CString;
  using KeyArg = const char*;
  using Value = CObject*;
  // h = h * 33 + byte, bytes taken as signed values.
  static uint32_t Hash(const char* key) {
    uint32_t h = 0;
    for (const char* p = key; *p != '\0'; ++p) h = h * 33 + static_cast<uint32_t>(static_cast<signed char>(*p));
    return h;
  }
  static bool Equal(const CString& a, const char* b) { return std::strcmp(a.GetString(), b) == 0; }
};

}  // namespace detail

class CMapStringToOb : public CObject {
 public:
  explicit CMapStringToOb(int32_t blockSize = 10) : map_(blockSize) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::MapStringToOb; }

  int32_t GetCount() const { return map_.GetCount(); }
  bool IsEmpty() const { return GetCount() == 0; }
  // Keys are compared as exact byte strings. A null key throws
  // std::invalid_argument.
  bool Lookup(const char* key, CObject*& value) const;
  CObject*& operator[](const char* key) { return map_.FindOrAdd(Checked(key)).value; }
  void SetAt(const char* key, CObject* value) { (*this)[key] = value; }
  bool RemoveKey(const char* key) { return map_.Remove(Checked(key)); }
  void RemoveAll() { map_.RemoveAll(); }

  POSITION GetStartPosition() const { return map_.GetStartPosition(); }
  void GetNextAssoc(POSITION& position, CString& key, CObject*& value) const;

 private:
  static const char* Checked(const char* key);

  HashMapStorage<detail::TextKeyTraits> map_;
};

// The map owns its strings: replacing or removing a key deletes its string.
class CMapDWordToStringPtr : public CMapDWordToPtr {
 public:
  using CMapDWordToPtr::CMapDWordToPtr;
  ~CMapDWordToStringPtr() override { RemoveAll(); }
  MFCObjectType GetObjectType() const override { return MFCObjectType::MapDWordToStringPtr; }

  bool Lookup(uint32_t key, CString*& value) const;
  // Stores a copy of text (null stores the empty string) under key, deleting
  // the string it replaces.
  void SetAt(uint32_t key, const char* text);
  bool RemoveKey(uint32_t key);
  void RemoveAll();
  void GetNextAssoc(POSITION& position, uint32_t& key, CString*& value) const;

  // Raw slots would bypass the ownership of the strings.
  void*& operator[](uint32_t key) = delete;
};
