// The cross-reference index ("XIDX"): numbered lists of Bible references
// (the references one note points to, for instance), and the hits object
// that hands out one list's references.
//
// Parts of the "XIDX" list (little-endian):
//   "info"  offset | size | meaning
//           0      | 2    | version, signed
//           2      | 4    | header count H
//   "hlst"  H records of 12 bytes, sorted by number:
//           0      | 4    | number, signed
//           4      | 4    | reference count n
//           8      | 4    | byte offset of the number's list in "hits"
//   "hits"  at each list's offset: a 16-bit leading word, then n 16-bit
//           references (verse numbers)
//
// Nothing is kept in memory. An index is used by one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "files/range/range.h"
#include "indexes/base/index_base.h"
#include "indexes/hits/index_hits.h"
#include "refs/ref/ref.h"

namespace indexes {

struct XRefList {
  std::int32_t number = 0;
  std::int32_t refCount = 0;
  std::uint32_t listOffset = 0;
};

class CXRefIndex : public CIndexBase {
 public:
  static constexpr std::int32_t kRecordSize = 12;

  void SetPath(std::string_view parentPath) override;
  // Reads "info"; the index counts as loaded even when there is none.
  void Open(CIndexInfo* owner, input::File* input, std::string_view parentPath, input::File* alternative = nullptr);

  bool FindNumber(std::int32_t number, XRefList& found);
};

// The references of one number, one after another.
class CXRefIndexHits : public CbIndexHits {
 public:
  CXRefIndexHits() = default;
  explicit CXRefIndexHits(CXRefIndex* index) : CbIndexHits(index) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::XRefIndexHits; }

  // Opens the number's list. False, with an open list left as it was, for a
  // number the index does not have. A list offset past "hits" throws
  // io::OverrunError, also leaving the open list as it was. Without "hits"
  // the number is found and gives no references.
  bool Find(std::int32_t number);
  // The next reference of the open list, or null at its end (and after).
  // A list that ends early throws io::OverrunError.
  const refs::CRef* NextHit();

  std::int32_t GetNumber() const { return number_; }
  std::int32_t GetRefCount() const { return refCount_; }
  std::int32_t GetRemaining() const { return remaining_; }

 private:
  std::int32_t number_ = 0;
  std::uint32_t listOffset_ = 0;
  std::int32_t refCount_ = 0;
  std::int32_t remaining_ = -1;  // -1: no list open
  std::optional<input::Range> reader_;
  refs::CRef current_;
};

}  // namespace indexes
