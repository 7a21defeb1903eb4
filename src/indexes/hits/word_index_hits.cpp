/*
 * Keeps the bound index but never consults it: Find answers false and NextHit 0, with the hit left
 * unchanged.
 */
#include "indexes/hits/word_index_hits.h"

#include "indexes/base/word_index.h"

namespace indexes {

CbWordIndexHits::CbWordIndexHits(CWordIndex* index) : CbOffsetIndexHits(index) {}

void CbWordIndexHits::Bind(CWordIndex* index) { index_ = index; }

bool CbWordIndexHits::Find(const CLString& /*word*/) { return false; }

std::int32_t CbWordIndexHits::NextHit(CIndexHit& /*hit*/) { return 0; }

}  // namespace indexes
