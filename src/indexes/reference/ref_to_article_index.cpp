/*
 * Maps a verse number to the stretch of text it covers, through the sorted records of the "RTAX"
 * list. Open reads the count and copies the records into headers_; the searches bisect the list
 * through input_, while ReadEntry serves single entries from the copy, so FindClosestEntry relies
 * on both. That method narrows the search to the book's run from bookMap_, then corrects the
 * result with neighbouring entries. The map given to Open, or else the default map, decides which
 * book a number belongs to.
 */
#include "indexes/reference/ref_to_article_index.h"

#include <algorithm>
#include <array>

#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/bsearch/value_search.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace indexes {
namespace {

constexpr riff::Tag kRefToArticleIndexListTag = riff::makeTag("RTAX");
constexpr riff::Tag kBookMapTag = riff::makeTag("bmap");

// Decodes a record the search has copied out, with the same reader that serves the list in memory,
// so both share one field order.
RefToArticleEntry EntryOfRecord(const std::array<std::uint8_t, CRefToArticleIndex::kRecordSize>& record) {
  input::MemFile<util::op::Noop> file(record.data(), CRefToArticleIndex::kRecordSize);
  return ReadRefToArticleEntry(file);
}

}  // namespace

// The reads must keep the stored order: 2 bytes of reference and four 4-byte values make the 18 of
// kRecordSize.
RefToArticleEntry ReadRefToArticleEntry(input::File& file) {
  RefToArticleEntry entry;
  entry.ref = input::ReadValue<std::uint16_t>(file);
  entry.start.article = input::ReadValue<std::int32_t>(file);
  entry.start.offset = input::ReadValue<std::int32_t>(file);
  entry.end.article = input::ReadValue<std::int32_t>(file);
  entry.end.offset = input::ReadValue<std::int32_t>(file);
  return entry;
}

CRefToArticleIndex::~CRefToArticleIndex() = default;

void CRefToArticleIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kRefToArticleIndexListTag, 0, 0);
}

void CRefToArticleIndex::Unload() {
  bookMap_.RemoveAll();
  CIndexBase::Unload();
}

void CRefToArticleIndex::Load(input::File& input) {
  if (auto headers = LoadListPart(input, path_, kHeaderListTag)) {
    headers_ = std::move(headers);
    SetLoaded();
  }
}

void CRefToArticleIndex::Open(CIndexInfo* owner, const refs::CRefMap* map, input::File* input,
                              std::string_view parentPath, input::File* alternative) {
  Unload();
  // Unload does not touch the header copy, and Load replaces it only when it finds a list. Without
  // this reset, ReadEntry could still serve the entries of the index opened before.
  headers_.reset();
  SetOwnerAndInput(owner, input);
  SetPath(parentPath);
  map_ = map;
  ReadOpeningHeader(input, alternative);
  if (headerCount_ > 0 && input != nullptr) Load(*input);
}

const refs::CRefMap* CRefToArticleIndex::GetRefMap() const {
  return map_ != nullptr ? map_ : refs::TheRefMaps().FindMap();
}

RefToArticleEntry CRefToArticleIndex::ReadEntry(std::int32_t i) const {
  // Without a header copy this fails with the error type of a read past the end. The position is
  // computed in 64 bits, so a large i cannot overflow it; entry 2 reports position 36.
  if (!headers_) throw io::OverrunError(0, 0, static_cast<std::uint64_t>(std::int64_t{i} * kRecordSize));
  SeekRecord(*headers_, i, kRecordSize);
  return ReadRefToArticleEntry(*headers_);
}

// A positive count with no header list in memory makes ReadEntry throw, so 0 stands for an empty
// index and not for a failed load.
refs::CRef CRefToArticleIndex::GetFirstRef() const {
  return refs::CRef(headerCount_ > 0 ? ReadEntry(0).ref : refs::RefNumber{0});
}

refs::CRef CRefToArticleIndex::GetLastRef() const {
  return refs::CRef(headerCount_ > 0 ? ReadEntry(headerCount_ - 1).ref : refs::RefNumber{0});
}

bool CRefToArticleIndex::GetOffsets(refs::RefNumber ref, std::int32_t& index, RefToArticleEntry& entry) {
  // A damaged "info" may claim a negative count.
  return headerCount_ > 0 && FindEntry(ref, 0, headerCount_ - 1, index, entry);
}

bool CRefToArticleIndex::FindEntry(refs::RefNumber ref, std::int32_t lo, std::int32_t hi, std::int32_t& index,
                                   RefToArticleEntry& entry) {
  if (headerCount_ <= 0 || input_ == nullptr) return false;
  CRefToArticleHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  // Both bounds are inclusive, as GetOffsets shows by passing 0 and headerCount_ - 1. index and
  // entry are written only after a hit.
  const std::int32_t found = search.SearchRange(ref, lo, hi, record.data());
  if (found < 0) return false;
  index = found;
  entry = EntryOfRecord(record);
  return true;
}

bool CRefToArticleIndex::GetBookEntries(int book, std::int32_t& first, std::int32_t& count) {
  const refs::CRefMap* map = GetRefMap();
  if (map == nullptr) return false;
  // "bmap" is keyed by the number of the book's first verse, so the book is turned into that
  // number by way of its first chapter. A book for which the map gives no chapter or verse has no
  // key and is not found.
  const int chapter = map->GetFirstChapter(book);
  if (chapter <= 0) return false;
  const int verse = map->GetFirstVerse(book, chapter);
  if (verse <= 0) return false;
  refs::RefNumber key = 0;
  map->GetReferenceNumber(book, chapter, verse, key);
  // The map is read on the first lookup after Unload. If the part is absent the map stays empty,
  // and the next call looks for it again.
  if (bookMap_.IsEmpty() && input_ != nullptr) {
    if (std::optional<input::Range> data = FindPartRange(kBookMapTag)) bookMap_.Read(*data);
  }
  return bookMap_.Lookup(key, first, count);
}

int CRefToArticleIndex::BookOf(refs::RefNumber ref) const {
  const refs::CRefMap* map = GetRefMap();
  return map != nullptr ? map->FindBookOfReference(ref) : refs::kNoPart;
}

bool CRefToArticleIndex::FindClosestEntry(refs::RefNumber ref, bool bookRequired, std::int32_t& index,
                                          RefToArticleEntry& entry) {
  if (headerCount_ <= 0 || input_ == nullptr) return false;
  const int book = BookOf(ref);
  std::int32_t lo = 0;
  std::int32_t hi = headerCount_ - 1;
  std::int32_t first = 0;
  std::int32_t count = 0;
  if (GetBookEntries(book, first, count)) {
    // One entry into each neighbouring book; the stored run may be anything.
    lo = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{first} - 1, 0));
    // A run with first 40 and count 10 holds entries 40 to 49, so the search covers 39 to 50, cut
    // to the ends of the list. The 64-bit sum keeps large stored values from overflowing.
    hi = static_cast<std::int32_t>(std::min<std::int64_t>(hi, std::int64_t{first} + count));
  } else if (bookRequired) {
    return false;
  }
  CClosestRefToArticleHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  const std::int32_t found = search.SearchClosest(ref, lo, hi, record.data(), true, GetRefMap());
  if (found < 0) {
    // A negative result is answered with the first entry of the whole list, whatever range was
    // searched.
    index = 0;
    entry = ReadEntry(0);
    return true;
  }
  index = found;
  entry = EntryOfRecord(record);
  // The walk back never looks at the range's last entry itself. When that
  // entry lies at or below the reference so does every entry of the range,
  // and the last is the closest.
  if (found != hi) {
    // With entries 100, 105 and 110 and reference 120, the search stops at 105; the last entry,
    // 110, is still not above 120 and wins.
    const RefToArticleEntry last = ReadEntry(hi);
    if (last.ref <= ref) {
      index = hi;
      entry = last;
    }
  }
  // The result may lie in the book before when the reference precedes its own book's first entry.
  // For reference 201, entry 190 of the earlier book gives way to a following entry 205 if that
  // belongs to the book of 201.
  if (entry.ref != ref && BookOf(entry.ref) != book && found + 1 < headerCount_) {
    const RefToArticleEntry next = ReadEntry(found + 1);
    if (BookOf(next.ref) == book) {
      index = found + 1;
      entry = next;
    }
  }
  return true;
}

}  // namespace indexes
