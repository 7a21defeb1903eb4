/*
 * Fills phrase hits objects with the values of one header, either by asking the phrase index for a
 * key or from a record of an earlier search. Both ways end in LoadHits, which logs the port notice
 * and leaves the values as they are.
 */
#include "indexes/hits/index_hits.h"

#include "core/log/log.h"
#include "indexes/hits/prev_hits.h"
#include "indexes/phrase/phrase_index.h"

namespace indexes {

std::int32_t CbIndexHits2::GetHitsDone() const {
  // A second hit value of 10 with 3 remaining gives 7.
  if (remaining_ < 0) return secondHitValue_;
  // Both values may come from a damaged file: wrap rather than overflow.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(secondHitValue_) -
                                   static_cast<std::uint32_t>(remaining_));
}

std::int32_t CbTopicalIndexHits::NextHit(CIndexHit& /*hit*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

CPhraseIndexHits::CPhraseIndexHits(CPhraseIndex* index) : CbTopicalIndexHits(index) {}

bool CPhraseIndexHits::Find(const CLString& key) {
  auto* index = static_cast<CPhraseIndex*>(index_);
  PhraseHeader found;
  if (index == nullptr || !index->FindKey(key, found)) {
    // The header values are not reset here, so callers must go by the answer.
    remaining_ = -1;
    return false;
  }
  foundIndex_ = found.index;
  keyOffset_ = found.keyOffset;
  headerByteOffset_ = found.byteOffset;
  firstHitValue_ = found.firstHitValue;
  secondHitValue_ = found.secondHitValue;
  LoadHits();
  return true;
}

void CPhraseIndexHits::SetFromPrevious(const CPrevWordHits& previous) {
  CopyHeaderValues(previous);
  keyOffset_ = previous.GetKeyOffset();
  LoadHits();
}

void CPhraseIndexHits::LoadHits() { VESTAMAR_PORT_NOTICE(); }

}  // namespace indexes
