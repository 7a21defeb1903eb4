/*
 * Turns phrase hits into records and offers them to a cache under their search key. Ownership
 * moves into the cache only if it accepts the record.
 */
#include "indexes/hits/prev_hits.h"

#include <algorithm>

#include "core/log/log.h"

namespace indexes {
namespace {

bool Remember(CPrevHitsCache& cache, const CLString& key, std::unique_ptr<CPrevWordHits> record) {
  // A record the cache does not take is freed here.
  return cache.AddIfAbsent(key, record);
}

}  // namespace

CPrevWordHits::CPrevWordHits() { VESTAMAR_PORT_NOTICE(); }

CPrevWordHits::CPrevWordHits(const CPhraseIndexHits& hits) { CopyFrom(hits); }

void CPrevWordHits::CopyFrom(const CPhraseIndexHits& hits) {
  // The base copies the four header values; the key offset is not among them and is taken
  // separately.
  CbPrevHits::CopyFrom(hits);
  keyOffset_ = hits.GetKeyOffset();
}

bool CLStringToObCache::Matches(const Entry& entry, const CLString& key) const {
  // The longer length counts: with the shorter, "ab" would match "abc" on its first two bytes.
  const int bytes = std::max(entry.key.GetByteLength(), key.GetByteLength());
  return CLString::CompareBytes(entry.key, key, bytes) == 0;
}

bool RememberWordHits(CPrevHitsCache& cache, const CLString& key, const CPhraseIndexHits& hits) {
  return Remember(cache, key, std::make_unique<CPrevWordHits>(hits));
}

bool RememberWordHits(CPrevHitsCache& cache, const CLString& key) {
  return Remember(cache, key, std::make_unique<CPrevWordHits>());
}

}  // namespace indexes
