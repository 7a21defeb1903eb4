// The reference-to-article index ("RTAX"): for each Bible reference of a
// Bible or verse-keyed commentary, the stretch of text it covers.
//
// Parts of the "RTAX" list (little-endian):
//   "info"  offset | size | meaning
//           0      | 2    | version, signed
//           2      | 4    | header count H
//   "hlst"  H records of 18 bytes, sorted by reference:
//           0      | 2    | reference (verse number of the versification map)
//           2      | 4    | start article
//           6      | 4    | start offset
//           10     | 4    | end article
//           14     | 4    | end offset
//   "bmap"  the entries of each book (layout in indexes/maps/entry_maps.h);
//           the key is the number of the book's first verse
//
// "hlst" is copied into memory at open; the searches still bisect the list
// in the file. An index is used by one thread at a time.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string_view>

#include "indexes/base/index_base.h"
#include "indexes/base/list_part_file.h"
#include "indexes/maps/entry_maps.h"
#include "refs/maps/ref_codes.h"
#include "refs/ref/ref.h"

namespace refs {
class CRefMap;
}

namespace indexes {

// A place in the text: article first, then character offset, both signed.
struct ArticlePosition {
  std::int32_t article = 0;
  std::int32_t offset = 0;
  friend auto operator<=>(const ArticlePosition&, const ArticlePosition&) = default;
};

struct RefToArticleEntry {
  refs::RefNumber ref = 0;
  ArticlePosition start;
  ArticlePosition end;

  bool Covers(const ArticlePosition& position) const { return start <= position && position <= end; }
};

class CRefToArticleIndex : public CIndexBase {
 public:
  static constexpr std::int32_t kRecordSize = 18;

  CRefToArticleIndex() = default;
  ~CRefToArticleIndex() override;

  void SetPath(std::string_view parentPath) override;
  // Empties the book map.
  void Unload() override;
  // Copies "hlst" into memory; nothing changes without it.
  virtual void Load(input::File& input);

  // Reads "info" and loads the headers when there are any. A null map means
  // the default map.
  void Open(CIndexInfo* owner, const refs::CRefMap* map, input::File* input, std::string_view parentPath,
            input::File* alternative = nullptr);
  void SetRefMap(const refs::CRefMap* map) { map_ = map; }
  // The versification the index's numbers belong to (null without one).
  const refs::CRefMap* GetRefMap() const;

  // Entry i of the headers in memory; outside them throws io::OverrunError.
  RefToArticleEntry ReadEntry(std::int32_t i) const;
  // The reference of the first / last entry; verse number 0 without entries.
  refs::CRef GetFirstRef() const;
  refs::CRef GetLastRef() const;

  // An entry of the reference over the whole list / over lo ... hi: with
  // several, the first equal one the bisection meets.
  bool GetOffsets(refs::RefNumber ref, std::int32_t& index, RefToArticleEntry& entry);
  bool FindEntry(refs::RefNumber ref, std::int32_t lo, std::int32_t hi, std::int32_t& index,
                 RefToArticleEntry& entry);
  // The run of entries of a book, from "bmap" (read on first use).
  bool GetBookEntries(int book, std::int32_t& first, std::int32_t& count);
  // The entry of the reference, else the nearest one of its book: the last
  // entry of an earlier verse, or the book's first entry when it has none
  // before. Without entries of the book: not found when bookRequired, else
  // the nearest over the whole list.
  bool FindClosestEntry(refs::RefNumber ref, bool bookRequired, std::int32_t& index, RefToArticleEntry& entry);

 private:
  int BookOf(refs::RefNumber ref) const;

  const refs::CRefMap* map_ = nullptr;
  std::unique_ptr<ListPartFile> headers_;
  CRefNumToIndexEntryMap bookMap_;
};

// Reads one 18-byte entry at the file's position.
RefToArticleEntry ReadRefToArticleEntry(input::File& file);

}  // namespace indexes
