// Object caches. CObCache owns the objects it lists and deletes them when it is
// emptied. CPtrCache keeps nothing on this platform: Add stores nothing, so a
// search of a derived cache always misses and its callers build the entry
// afresh; each of its operations reports itself in the log as not provided.
#pragma once

#include <cstdint>

#include "core/collections/list.h"

class CObCache : public CObList {
 public:
  CObCache() : CObList(10) {}
  // Runs this class's DeleteEntry on every entry; a derived cache that replaces
  // DeleteEntry empties itself in its own destructor.
  ~CObCache() override { RemoveAll(); }
  MFCObjectType GetObjectType() const override { return MFCObjectType::ObCache; }

  // Deletes a non-null entry.
  virtual void DeleteEntry(CObject* entry);
  // Deletes every entry from head to tail, then empties the list.
  void RemoveAll();

  int32_t GetEntryLimit() const { return entryLimit_; }

 private:
  int32_t entryLimit_ = 1024;
};

class CPtrCache : public CList<void*, void*> {
 public:
  CPtrCache();
  ~CPtrCache() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::PtrList; }

  // Deletes nothing here; derived caches delete their own entry type.
  virtual void DeleteEntry(void* entry);
  // Stores nothing; answers null.
  POSITION Add(void* entry);
  // Moving a found entry to the front: nothing to move here.
  void Promote(POSITION position);
};
