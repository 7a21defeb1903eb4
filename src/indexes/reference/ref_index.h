// The reference index ("RIDX"): for each Bible reference, its entry in the
// reference search, and the hits object the reference search element walks.
//
// Parts of the "RIDX" list (little-endian):
//   "info"  offset | size | meaning
//           0      | 2    | version, signed
//           2      | 4    | header count H
//   "hlst"  H records of 10 bytes, sorted by reference:
//           0      | 2    | reference (verse number)
//           2      | 4    | first hit value
//           6      | 4    | second hit value
//
// The hit values locate the reference's hits, which are not read on this
// platform: a found reference gives its header values and no hits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "indexes/base/index_base.h"
#include "indexes/base/list_part_file.h"
#include "indexes/hits/index_hits.h"
#include "refs/maps/ref_codes.h"
#include "refs/ref/ref.h"

namespace refs {
class CRefMap;
}

namespace indexes {

class CPrevRefHits;

// A header found by reference.
struct RefIndexHeader {
  std::int32_t index = -1;
  std::int32_t byteOffset = 0;  // index x record size
  refs::RefNumber ref = 0;
  std::int32_t firstHitValue = 0;
  std::int32_t secondHitValue = 0;
};

class CRefIndex : public CIndexBase {
 public:
  static constexpr std::int32_t kRecordSize = 10;

  CRefIndex() = default;
  ~CRefIndex() override;

  void SetPath(std::string_view parentPath) override;
  // Frees the headers in memory.
  void Unload() override;
  // Copies "hlst" into memory; nothing changes without it. Loading over
  // headers already held fails an assertion.
  virtual void Load(input::File& input);
  // The path of "hlst" in the list, cut to fit the buffer and terminated.
  char* GetHdrListPath(char* buffer, std::size_t capacity) override;

  void Open(CIndexInfo* owner, const refs::CRefMap* map, input::File* input, std::string_view parentPath,
            input::File* alternative = nullptr);
  const refs::CRefMap* GetRefMap() const { return map_; }

  bool FindRef(const refs::CRef& ref, RefIndexHeader& found);

 private:
  const refs::CRefMap* map_ = nullptr;
  std::unique_ptr<ListPartFile> headers_;
};

// The hits of one reference. NextHit hands out what the (unread) hit lists
// would hold: after Find it gives nothing.
class CRefIndexHits : public CbOffsetIndexHits {
 public:
  CRefIndexHits() = default;
  explicit CRefIndexHits(CRefIndex* index);
  MFCObjectType GetObjectType() const override { return MFCObjectType::RefIndexHits; }

  // Takes the header values of the reference. Not found: remaining is -1
  // and the answer false.
  bool Find(const refs::CRef& ref);
  // Takes the reference and header values remembered by an earlier search.
  void SetFromPrevious(const CPrevRefHits& previous);
  // The next hit, or null when there is none.
  const CIndexHit* NextHit();

  const refs::CRef& GetRef() const { return ref_; }

 private:
  // Loading the header's hit list is not provided on this platform.
  void LoadHits();

  std::int32_t blockCount_ = 0;
  CIndexHit current_;
  refs::CRef ref_;
};

}  // namespace indexes
