// The searches over lists whose records begin with their key value: 16-bit
// reference numbers or signed 32-bit values (article numbers, cross-reference
// keys). Records come from the list's record part, "hlst".
//
//   kind                           | record bytes | key at byte 0
//   CRefHdrSearch                  | 10           | u16 reference
//   CXRefHdrSearch                 | 12           | i32 value
//   CRefToArticleHdrSearch         | 18           | u16 reference
//   CArticleToRefsHdrSearch        | 8            | i32 value
//   CArticleToScrsHdrSearch        | 12           | i32 value
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "indexes/bsearch/list_search.h"
#include "refs/ref/ref.h"

namespace refs {
class CRefMap;
}

namespace indexes {

// The shared part of the value kinds: keys and their comparisons.
class CbValueSearch : public CbListSearch {
 public:
  using CbListSearch::CbListSearch;

  std::int32_t SearchAll(std::int64_t key, void* outRecord);
  std::int32_t SearchRange(std::int64_t key, std::int32_t lo, std::int32_t hi, void* outRecord);

 protected:
  static std::uint16_t RecordRef(const std::uint8_t* record);
  static std::int32_t RecordValue(const std::uint8_t* record);
  // Signed comparison of 32-bit values; -1, 0 or 1.
  static int CompareValues(std::int64_t key, std::int32_t value);
  // Unsigned comparison of 16-bit references; -1, 0 or 1.
  static int CompareRefs(std::int64_t key, std::uint16_t ref);
};

class CRefHdrSearch : public CbValueSearch {
 public:
  static constexpr std::int32_t kRecordSize = 10;
  using CbValueSearch::CbValueSearch;
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
  using CbValueSearch::SearchAll;
  std::int32_t SearchAll(const refs::CRef& key, void* outRecord);
};

class CXRefHdrSearch : public CbValueSearch {
 public:
  static constexpr std::int32_t kRecordSize = 12;
  using CbValueSearch::CbValueSearch;
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
};

class CRefToArticleHdrSearch : public CXRefHdrSearch {
 public:
  static constexpr std::int32_t kRecordSize = 18;
  using CXRefHdrSearch::CXRefHdrSearch;
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
};

// On a miss: the highest record at or below the key; in same-book mode the
// lowest record of the key's book above it when the book has no record at
// or below the key. Books are those of `map`, the map the list's numbers
// belong to; null means the default map.
class CClosestRefToArticleHdrSearch : public CRefToArticleHdrSearch {
 public:
  using CRefToArticleHdrSearch::CRefToArticleHdrSearch;
  int CompareRecord(const void* key, const std::uint8_t* record) override;
  bool WalkBackOnMiss() const override { return true; }
  std::int32_t SearchClosest(refs::RefNumber key, std::int32_t lo, std::int32_t hi, void* outRecord, bool sameBook,
                             const refs::CRefMap* map = nullptr);

 private:
  int BookOf(refs::RefNumber ref) const;

  bool stop_ = false;
  bool bookReached_ = false;
  bool sameBook_ = false;
  const refs::CRefMap* map_ = nullptr;
};

class CArticleToRefsHdrSearch : public CRefToArticleHdrSearch {
 public:
  static constexpr std::int32_t kRecordSize = 8;
  using CRefToArticleHdrSearch::CRefToArticleHdrSearch;
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
};

class CArticleToScrsHdrSearch : public CbValueSearch {
 public:
  static constexpr std::int32_t kRecordSize = 12;
  using CbValueSearch::CbValueSearch;
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
};

// On a miss: the highest record below the key (records equal to it pass).
class CClosestArticleToScrsHdrSearch : public CArticleToScrsHdrSearch {
 public:
  using CArticleToScrsHdrSearch::CArticleToScrsHdrSearch;
  int CompareRecord(const void* key, const std::uint8_t* record) override;
  bool WalkBackOnMiss() const override { return true; }
  // Over the whole list.
  std::int32_t SearchClosest(std::int32_t key, void* outRecord);

 private:
  bool stop_ = false;
};

}  // namespace indexes
