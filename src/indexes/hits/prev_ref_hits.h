// Previous-hit records of the reference index, and the cache of the book
// index that keeps them by reference (see prev_hits.h: the cache keeps
// nothing on this platform).
#pragma once

#include "indexes/hits/prev_hits.h"
#include "refs/ref/ref.h"

namespace indexes {

class CRefIndexHits;

class CPrevRefHits : public CbPrevHits {
 public:
  CPrevRefHits() = default;
  // The header values and the reference of the hits.
  explicit CPrevRefHits(const CRefIndexHits& hits);
  MFCObjectType GetObjectType() const override { return MFCObjectType::PrevRefHits; }

  const refs::CRef& GetRef() const { return ref_; }

 private:
  refs::CRef ref_;
};

// Records keyed by reference, matched by verse number.
class CRefToObCache : public CPrevHitsKeyedCache<refs::CRef, CPrevRefHits> {
 public:
  bool Matches(const Entry& entry, const refs::CRef& key) const override;
};

class CPrevRefHitsCache : public CRefToObCache {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::PrevRefHitsCache; }
};

// Makes a record of the hits and offers it to the cache; true when the cache
// took it, false when the reference was cached already or the cache kept
// nothing (the record is then freed).
bool RememberRefHits(CPrevRefHitsCache& cache, const refs::CRef& key, const CRefIndexHits& hits);

}  // namespace indexes
