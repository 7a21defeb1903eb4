// From a scripture reference to the stretch of text that treats it, for one
// scripture scheme of the book.
//
// "STAX" list number n (a root chunk without a form; the one of form "smap"
// is the scripture map, shared by every number):
//   "info":
//     offset | size | meaning
//     0      | 2    | version, signed
//     2      | 4    | header count H
//     6      | 2    | length m of the scheme name
//     8      | m    | scheme name, 8-bit, no terminator
//   "klst": the keys, stored scripture references without scheme name (a
//           16-bit field count of 1 to 64, then the 32-bit fields)
//   "hlst": H records of 20 bytes, sorted by key:
//     offset | size | meaning
//     0      | 4    | key offset into "klst"
//     4      | 4    | start article
//     8      | 4    | start offset
//     12     | 4    | end article
//     16     | 4    | end offset
//   "STAX" form "smap": book (first field) -> first header and header count,
//           in the layout of indexes/maps/entry_maps.h
//
// "klst" and "hlst" are copied into memory at open; searches read the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/input/file.h"
#include "indexes/base/index_base.h"
#include "indexes/maps/entry_maps.h"
#include "indexes/scripture/numbered_index.h"
#include "refs/scr/scr.h"

namespace indexes {

// One header record and its number.
struct ScrSpanRecord {
  std::int32_t record = -1;
  std::int32_t keyOffset = 0;
  std::int32_t startArticle = 0;
  std::int32_t startOffset = 0;
  std::int32_t endArticle = 0;
  std::int32_t endOffset = 0;
};

class CScrToArticleIndex : public CNumberedIndex {
 public:
  static constexpr std::int32_t kRecordSize = 20;

  ~CScrToArticleIndex() override = default;

  void SetPath(std::string_view parentPath) override;
  // The base's two values, then the scheme name; the scheme is the one of
  // that name in the scheme table, or none.
  std::int32_t ReadInfo(input::File& input) override;
  // Not provided on this platform: logs the port notice.
  void ReadHeaderWords(input::File& input) override;
  // Copies "klst" and, when there is one, "hlst" of list number n.
  virtual void Load(input::File& input, std::int32_t indexNumber);

  void Open(CIndexInfo* owner, input::File* input, std::string_view parentPath, std::int32_t indexNumber,
            input::File* alternative = nullptr);
  void Close();

  // Record r into `out` (its number included). False without the header
  // list; a record outside the list throws io::OverrunError.
  bool ReadIndexHdr(std::int32_t r, ScrSpanRecord& out);
  // The stored reference at the key offset, in the index's scheme. False,
  // with the reference unchanged, without the key list or for a stored field
  // count of 0 or above 64.
  bool GetScriptureAtKeyPos(std::int32_t keyOffset, refs::CScr& out);
  bool GetScripture(std::int32_t r, refs::CScr& out);

  // The record whose key equals the reference, among records lo ... hi.
  // `out.record` is set either way; the rest only when found.
  bool GetOffsetsInRange(const refs::CScr& reference, std::int32_t lo, std::int32_t hi, ScrSpanRecord& out);
  bool GetOffsets(const refs::CScr& reference, ScrSpanRecord& out);
  // Replaces the map by the file's scripture map; false (map unchanged)
  // when the file has none.
  bool ReadScriptureMap(CScrToIndexEntryMap& map);
  // The highest record below the reference within its book (and one record
  // on either side); record 0 when none lies below. False only when H is 0.
  bool GetClosestOffsetsInBook(const refs::CScr& reference, ScrSpanRecord& out);
  // The record a reader should be taken to for the reference: the closest
  // at or below it, or with `preferFollowing` the next record when that one
  // agrees with the reference down to its first differing field. False (out
  // unchanged) for an empty index or a reference that sorts before the
  // record found inside its book.
  bool GetClosestOffsets(const refs::CScr& reference, ScrSpanRecord& out, bool preferFollowing);

  const std::string& GetSchemeName() const { return schemeName_; }
  const refs::CScrScheme* GetScheme() const { return scheme_; }
  bool HasKeyList() const { return keys_ != nullptr; }
  bool HasHeaderList() const { return headers_ != nullptr; }

 private:
  std::string schemeName_;
  const refs::CScrScheme* scheme_ = nullptr;
  std::unique_ptr<input::File> keys_;
  std::unique_ptr<input::File> headers_;
};

}  // namespace indexes
