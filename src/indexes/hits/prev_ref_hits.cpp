#include "indexes/hits/prev_ref_hits.h"

#include <memory>

#include "indexes/reference/ref_index.h"

namespace indexes {

CPrevRefHits::CPrevRefHits(const CRefIndexHits& hits) : ref_(hits.GetRef()) { CopyFrom(hits); }

bool CRefToObCache::Matches(const Entry& entry, const refs::CRef& key) const {
  return entry.key.GetNumber() == key.GetNumber();
}

bool RememberRefHits(CPrevRefHitsCache& cache, const refs::CRef& key, const CRefIndexHits& hits) {
  auto record = std::make_unique<CPrevRefHits>(hits);
  // A record the cache does not take is freed with `record`.
  return cache.AddIfAbsent(key, record);
}

}  // namespace indexes
