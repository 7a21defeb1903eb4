/*
 * Lookups and iteration steps for maps keyed by pointers, 32-bit and 16-bit values. A found
 * association is copied out field by field; when there is none, the outputs keep their old values.
 */
#include "core/collections/ptr_maps.h"

bool CMapPtrToPtr::LookupKey(uintptr_t key, void*& value) const {
  const auto* a = map_.Find(key);
  if (a == nullptr) return false;
  value = a->value;
  return true;
}

void CMapPtrToPtr::GetNextAssoc(POSITION& position, void*& key, void*& value) const {
  if (const auto* a = NextAssoc(position)) {
    key = reinterpret_cast<void*>(a->key);
    value = a->value;
  }
}

void CMapDWordToPtr::GetNextAssoc(POSITION& position, uint32_t& key, void*& value) const {
  if (const auto* a = NextAssoc(position)) {
    // Keys entered through this class are 32 bits wide, so narrowing from pointer width returns
    // them unchanged.
    key = static_cast<uint32_t>(a->key);
    value = a->value;
  }
}

bool CMapWordToPtr::Lookup(uint16_t key, void*& value) const {
  const auto* a = map_.Find(key);
  if (a == nullptr) return false;
  value = a->value;
  return true;
}

void CMapWordToPtr::GetNextAssoc(POSITION& position, uint16_t& key, void*& value) const {
  if (const auto* a = map_.GetNextAssoc(position)) {
    key = a->key;
    value = a->value;
  }
}
