// Hit objects of the word and Bible-word indexes. Those indexes read nothing
// here (full-text search runs on the search index), so their hits are
// placeholders: binding keeps the index, and every look-up finds nothing.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "indexes/hits/index_hits.h"
#include "refs/ref/ref.h"

class CLString;

namespace indexes {

class CWordIndex;

class CbWordIndexHits : public CbOffsetIndexHits {
 public:
  CbWordIndexHits() = default;
  explicit CbWordIndexHits(CWordIndex* index);
  MFCObjectType GetObjectType() const override { return MFCObjectType::WordIndexHits2; }

  // Keeps the index; nothing is read from it.
  void Bind(CWordIndex* index);
  // Nothing is looked up: no word, no hits.
  bool Find(const CLString& word);
  std::int32_t GetHitCount() const { return 0; }
  virtual std::int32_t NextHit(CIndexHit& hit);

  // The word found; -1 while none is (always, here).
  std::int32_t GetFoundWord() const { return foundWord_; }

 private:
  std::int32_t foundWord_ = -1;
};

class CWordIndexHits : public CbWordIndexHits {
 public:
  using CbWordIndexHits::CbWordIndexHits;
  MFCObjectType GetObjectType() const override { return MFCObjectType::WordIndexHits; }
};

class CBibleWordIndexHits : public CbWordIndexHits {
 public:
  using CbWordIndexHits::CbWordIndexHits;
  MFCObjectType GetObjectType() const override { return MFCObjectType::BibleWordIndexHits; }

  // The reference the hits belong to; reference number 0 until set.
  const refs::CRef& GetRef() const { return ref_; }

 private:
  refs::CRef ref_{0};
};

}  // namespace indexes
