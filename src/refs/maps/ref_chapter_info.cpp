/*
 * Converts between the verses and reference numbers of one chapter, by arithmetic when the numbers
 * are contiguous and through a copied table otherwise; an empty table is what marks a chapter as
 * contiguous.
 */
#include "refs/maps/ref_chapter_info.h"

#include <algorithm>

namespace refs {

CRefChapterInfo::CRefChapterInfo(int book, int chapter, RefNumber firstNumber, RefNumber lastNumber, int firstVerse,
                                 int verseCount, ChapterKind kind, const RefNumber* table)
    : book_(static_cast<std::int16_t>(book)),
      chapter_(static_cast<std::int16_t>(chapter)),
      firstNumber_(firstNumber),
      lastNumber_(lastNumber),
      firstVerse_(static_cast<std::int16_t>(firstVerse)),
      verseCount_(static_cast<std::int16_t>(verseCount)),
      unordered_(kind == ChapterKind::AnyOrder) {
  if (kind == ChapterKind::Contiguous || table == nullptr) {
    unordered_ = false;
    return;
  }
  numbers_.SetSize(verseCount);
  for (int i = 0; i < verseCount; ++i) numbers_[i] = table[i];
}

RefNumber CRefChapterInfo::NumberOfVerse(int verse) const {
  const int index = verse - firstVerse_;
  if (IsContiguous()) return static_cast<RefNumber>(firstNumber_ + index);
  return numbers_.GetAt(index);
}

int CRefChapterInfo::FindVerse(RefNumber number) const {
  if (!HoldsNumber(number)) return kNoPart;
  // With first verse 1 and first number 100, number 104 gives verse 1 + 4 = 5.
  if (IsContiguous()) return firstVerse_ + (number - firstNumber_);
  const RefNumber* begin = &numbers_.GetAt(0);
  const RefNumber* end = begin + numbers_.GetSize();
  // lower_bound relies on ascending numbers and stops at the first one not below `number`, so the
  // equality test that follows is what tells a hit from a gap.
  const RefNumber* found = unordered_ ? std::find(begin, end, number) : std::lower_bound(begin, end, number);
  if (found == end || *found != number) return kNoPart;
  return firstVerse_ + static_cast<int>(found - begin);
}

}  // namespace refs
