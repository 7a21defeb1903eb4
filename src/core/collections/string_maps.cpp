/*
 * Lookup and iteration over text-keyed objects, and the ownership of strings held as raw pointers
 * in the 32-bit-keyed map. The base map only stores pointers, so SetAt allocates the strings and
 * RemoveKey deletes them.
 */
#include "core/collections/string_maps.h"

#include <memory>
#include <stdexcept>

const char* CMapStringToOb::Checked(const char* key) {
  // Hashing and comparison read through the key, so null must stop here.
  if (key == nullptr) throw std::invalid_argument("null map key");
  return key;
}

bool CMapStringToOb::Lookup(const char* key, CObject*& value) const {
  const auto* a = map_.Find(Checked(key));
  if (a == nullptr) return false;
  value = a->value;
  return true;
}

void CMapStringToOb::GetNextAssoc(POSITION& position, CString& key, CObject*& value) const {
  if (const auto* a = map_.GetNextAssoc(position)) {
    key = a->key;
    value = a->value;
  }
}

bool CMapDWordToStringPtr::Lookup(uint32_t key, CString*& value) const {
  void* raw = nullptr;
  if (!CMapDWordToPtr::Lookup(key, raw)) return false;
  value = static_cast<CString*>(raw);
  return true;
}

void CMapDWordToStringPtr::SetAt(uint32_t key, const char* text) {
  // Copied before the old string is deleted, since text may point into it.
  auto copy = std::make_unique<CString>(text);
  RemoveKey(key);
  CMapDWordToPtr::operator[](key) = copy.release();
}

bool CMapDWordToStringPtr::RemoveKey(uint32_t key) {
  CString* old = nullptr;
  if (!Lookup(key, old)) return false;
  delete old;
  return CMapDWordToPtr::RemoveKey(key);
}

void CMapDWordToStringPtr::RemoveAll() {
  while (GetCount() != 0) {
    // Starts afresh after each removal, so no position outlives a change to the map.
    POSITION position = GetStartPosition();
    uint32_t key = 0;
    CString* value = nullptr;
    GetNextAssoc(position, key, value);
    RemoveKey(key);
  }
}

void CMapDWordToStringPtr::GetNextAssoc(POSITION& position, uint32_t& key, CString*& value) const {
  // Starting from null makes value null when the base finds no association.
  void* raw = nullptr;
  CMapDWordToPtr::GetNextAssoc(position, key, raw);
  value = static_cast<CString*>(raw);
}
