// A span of resource text as (article, offset) positions: where a hit, a
// verse, a heading or a selection lies. The end is exclusive, so a range whose
// start equals its end is empty, and ranges that only touch do not intersect.
// Positions compare article first, then offset, both unsigned. No field is
// validated: the value is copied freely.
#pragma once

#include <cstdint>

#include "core/interfaces/datatypes.h"

namespace SearchUtil {

// The relation flags (dtCompareEqual ... dtCompareCrossSubtype) are those of
// the data type comparisons, declared with their interfaces.

class CArticleOffsetRange {
 public:
  CArticleOffsetRange() = default;
  CArticleOffsetRange(std::uint32_t startArticle, std::uint32_t startOffset, std::uint32_t endArticle,
                      std::uint32_t endOffset) {
    SetBounds(startArticle, startOffset, endArticle, endOffset);
  }
  // `length` characters from (article, offset), within that article.
  CArticleOffsetRange(std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
    SetSpan(article, offset, length);
  }

  void Clear() { *this = CArticleOffsetRange(); }
  void SetBounds(std::uint32_t startArticle, std::uint32_t startOffset, std::uint32_t endArticle,
                 std::uint32_t endOffset) {
    startArticle_ = startArticle;
    startOffset_ = startOffset;
    endArticle_ = endArticle;
    endOffset_ = endOffset;
  }
  // The end offset wraps like any unsigned 32-bit sum; stored ranges never
  // come near it.
  void SetSpan(std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
    SetBounds(article, offset, article, offset + length);
  }
  void Assign(const CArticleOffsetRange& other) { *this = other; }

  std::uint32_t StartArticle() const { return startArticle_; }
  std::uint32_t StartOffset() const { return startOffset_; }
  std::uint32_t EndArticle() const { return endArticle_; }
  std::uint32_t EndOffset() const { return endOffset_; }

  // Lexicographic over (start article, start offset, end article, end
  // offset): the key order of sorted containers of ranges.
  friend bool operator<(const CArticleOffsetRange& a, const CArticleOffsetRange& b) {
    if (a.startArticle_ != b.startArticle_) return a.startArticle_ < b.startArticle_;
    if (a.startOffset_ != b.startOffset_) return a.startOffset_ < b.startOffset_;
    if (a.endArticle_ != b.endArticle_) return a.endArticle_ < b.endArticle_;
    return a.endOffset_ < b.endOffset_;
  }
  friend bool operator==(const CArticleOffsetRange&, const CArticleOffsetRange&) = default;

 private:
  std::uint32_t startArticle_ = 0;
  std::uint32_t startOffset_ = 0;
  std::uint32_t endArticle_ = 0;
  std::uint32_t endOffset_ = 0;
};

// The relation of two ranges as dtCompare flags (left towards right). The
// start and end relations and dtCompareIntersect are always answered; dtCompareLeftInRight,
// dtCompareRightInLeft and the pair dtCompareLessThan/dtCompareGreaterThan
// (either bit asks for both) only when requested. Equal ranges answer 0x4B9
// whatever was requested.
struct CArticleOffsetRangeCompare {
  std::uint32_t operator()(const CArticleOffsetRange& left, const CArticleOffsetRange& right,
                           std::uint32_t requested) const;
};

}  // namespace SearchUtil
