/*
 * Searches lists whose records start with a numeric key. SearchAll and SearchRange pass the key
 * down as a pointer to a 64-bit integer, and each CompareRecord narrows it to the width its
 * records store. The closest kinds also walk back after a miss; during that walk CompareRecord no
 * longer orders key and record but answers 0 to accept a record and 1 to refuse it.
 */
#include "indexes/bsearch/value_search.h"

#include <algorithm>

#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace indexes {
namespace {

std::int64_t KeyOf(const void* key) { return *static_cast<const std::int64_t*>(key); }

}  // namespace

std::int32_t CbValueSearch::SearchAll(std::int64_t key, void* outRecord) {
  return Search(&key, 0, LastIndex(), outRecord);
}

std::int32_t CbValueSearch::SearchRange(std::int64_t key, std::int32_t lo, std::int32_t hi, void* outRecord) {
  return Search(&key, lo, hi, outRecord);
}

std::uint16_t CbValueSearch::RecordRef(const std::uint8_t* record) {
  return static_cast<std::uint16_t>(record[0] | record[1] << 8);
}

std::int32_t CbValueSearch::RecordValue(const std::uint8_t* record) {
  // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a signed
  // int: FE FF FF FF gives -2.
  return static_cast<std::int32_t>(std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8 |
                                   std::uint32_t{record[2]} << 16 | std::uint32_t{record[3]} << 24);
}

int CbValueSearch::CompareValues(std::int64_t key, std::int32_t value) {
  const auto k = static_cast<std::int32_t>(key);
  // Two comparisons avoid the overflow a subtraction could have, as with 2147483647 against -1.
  return (k > value) - (k < value);
}

int CbValueSearch::CompareRefs(std::int64_t key, std::uint16_t ref) {
  // Only the low 16 bits of the key count: 65537 compares as 1.
  const auto k = static_cast<std::uint16_t>(key);
  return (k > ref) - (k < ref);
}

int CRefHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  return CompareRefs(KeyOf(key), RecordRef(record));
}

std::int32_t CRefHdrSearch::SearchAll(const refs::CRef& key, void* outRecord) {
  return CbValueSearch::SearchAll(key.GetNumber(), outRecord);
}

int CXRefHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  return CompareValues(KeyOf(key), RecordValue(record));
}

int CRefToArticleHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  return CompareRefs(KeyOf(key), RecordRef(record));
}

int CClosestRefToArticleHdrSearch::BookOf(refs::RefNumber ref) const {
  return refs::CRef(ref).GetBook(map_);
}

int CClosestRefToArticleHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  if (state_ != kWalkingBack) return CRefToArticleHdrSearch::CompareRecord(key, record);
  if (stop_) return 1;
  const auto k = static_cast<refs::RefNumber>(KeyOf(key));
  const refs::RefNumber r = RecordRef(record);
  if (!sameBook_) {
    // Records above the key are accepted provisionally. For key 25, record 30 gives 0, record 20
    // gives 0 and sets stop_, and the next lower record gives 1.
    if (k >= r) stop_ = true;
    return 0;
  }
  const bool sameBookOfKey = BookOf(k) == BookOf(r);
  if (k > r) {
    if (sameBookOfKey) {
      stop_ = true;
      bookReached_ = true;
      return 0;
    }
    // Below the key's book: its lowest record above the key, if it has one.
    if (bookReached_) return 1;
    // No record of the key's book was met on the way down, so the nearest lower record is accepted
    // although it belongs to another book.
    stop_ = true;
    return 0;
  }
  if (k == r) stop_ = true;
  if (sameBookOfKey) bookReached_ = true;
  return 0;
}

std::int32_t CClosestRefToArticleHdrSearch::SearchClosest(refs::RefNumber key, std::int32_t lo, std::int32_t hi,
                                                          void* outRecord, bool sameBook, const refs::CRefMap* map) {
  // The flags outlive a search; a stop_ left from the last one would refuse every record of the
  // new walk.
  stop_ = false;
  bookReached_ = false;
  sameBook_ = sameBook;
  map_ = map != nullptr ? map : refs::TheRefMaps().FindMap();
  return SearchRange(key, lo, hi, outRecord);
}

int CArticleToRefsHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  return CompareValues(KeyOf(key), RecordValue(record));
}

int CArticleToScrsHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  return CompareValues(KeyOf(key), RecordValue(record));
}

int CClosestArticleToScrsHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  if (state_ != kWalkingBack) return CArticleToScrsHdrSearch::CompareRecord(key, record);
  // For key 7, record 9 passes, record 5 passes and sets stop_, and record 3 is refused.
  if (KeyOf(key) <= RecordValue(record)) return 0;
  if (stop_) return 1;
  stop_ = true;
  return 0;
}

std::int32_t CClosestArticleToScrsHdrSearch::SearchClosest(std::int32_t key, void* outRecord) {
  stop_ = false;
  return SearchAll(key, outRecord);
}

}  // namespace indexes
