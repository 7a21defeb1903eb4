// Hit objects: what a search element found in an index header, handed out
// hit by hit. The kinds below hold the header values; the hit lists of the
// phrase and reference indexes are not read on this platform, so a found
// header gives its values and no hits.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "indexes/hits/index_hit.h"

class CLString;

namespace indexes {

class CIndexBase;
class CPhraseIndex;
class CPrevWordHits;

class CbIndexHits : public CObject {
 public:
  CbIndexHits() = default;
  explicit CbIndexHits(CIndexBase* index) : index_(index) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::IndexHits; }

  CIndexBase* GetIndex() const { return index_; }
  std::int32_t GetLeadingWord() const { return leadingWord_; }

 protected:
  CIndexBase* index_ = nullptr;  // borrowed
  std::int32_t leadingWord_ = 0;
};

// The values of one found header, as hits objects and the records of
// previous hits hold them.
class IndexHeaderValues {
 public:
  std::int32_t GetFoundIndex() const { return foundIndex_; }
  std::int32_t GetHeaderByteOffset() const { return headerByteOffset_; }
  std::int32_t GetFirstHitValue() const { return firstHitValue_; }
  std::int32_t GetSecondHitValue() const { return secondHitValue_; }

 protected:
  void CopyHeaderValues(const IndexHeaderValues& other) { *this = other; }

  std::int32_t foundIndex_ = 0;
  std::int32_t headerByteOffset_ = 0;  // found index x record size
  std::int32_t firstHitValue_ = 0;
  std::int32_t secondHitValue_ = 0;
};

class CbIndexHits2 : public CbIndexHits, public IndexHeaderValues {
 public:
  using CbIndexHits::CbIndexHits;
  MFCObjectType GetObjectType() const override { return MFCObjectType::IndexHits2; }

  // Hits handed out so far: all of them once `remaining` is below 0.
  std::int32_t GetHitsDone() const;
  std::int32_t GetRemaining() const { return remaining_; }

 protected:
  std::int32_t remaining_ = 0;
};

class CbOffsetIndexHits : public CbIndexHits2 {
 public:
  using CbIndexHits2::CbIndexHits2;
  MFCObjectType GetObjectType() const override { return MFCObjectType::OffsetIndexHits; }
};

class CbTopicalIndexHits : public CbIndexHits2 {
 public:
  using CbIndexHits2::CbIndexHits2;
  MFCObjectType GetObjectType() const override { return MFCObjectType::TopicalIndexHits; }
  // Not provided on this platform: logs the port notice, answers 0 (no hit).
  virtual std::int32_t NextHit(CIndexHit& hit);
};

class CPhraseIndexHits : public CbTopicalIndexHits {
 public:
  CPhraseIndexHits() = default;
  explicit CPhraseIndexHits(CPhraseIndex* index);
  MFCObjectType GetObjectType() const override { return MFCObjectType::PhraseIndexHits; }

  // Takes the values of the header whose key is `key`. Not found: remaining
  // is -1 and the answer false.
  bool Find(const CLString& key);
  // Takes the values remembered by an earlier search.
  void SetFromPrevious(const CPrevWordHits& previous);

  std::int32_t GetKeyOffset() const { return keyOffset_; }

 private:
  // Loading the header's hit list is not provided on this platform.
  void LoadHits();

  std::int32_t keyOffset_ = 0;
};

}  // namespace indexes
