/*
 * Empties an owning object list entry by entry; the pointer cache's Add, Promote and DeleteEntry
 * only log a notice.
 */
#include "core/collections/object_caches.h"

#include "core/log/log.h"

void CObCache::DeleteEntry(CObject* entry) { delete entry; }

void CObCache::RemoveAll() {
  // GetNext advances position before the entry is deleted; the nodes stay until the base RemoveAll
  // frees them.
  for (POSITION position = GetHeadPosition(); position != nullptr;) DeleteEntry(GetNext(position));
  CObList::RemoveAll();
}

CPtrCache::CPtrCache() : CList<void*, void*>(10) { VESTAMAR_PORT_NOTICE(); }

CPtrCache::~CPtrCache() {
  VESTAMAR_PORT_NOTICE();
  RemoveAll();
}

void CPtrCache::DeleteEntry(void* /*entry*/) { VESTAMAR_PORT_NOTICE(); }

POSITION CPtrCache::Add(void* /*entry*/) {
  VESTAMAR_PORT_NOTICE();
  return nullptr;
}

void CPtrCache::Promote(POSITION /*position*/) { VESTAMAR_PORT_NOTICE(); }
