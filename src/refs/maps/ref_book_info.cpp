/*
 * Owns the chapters of one book and turns a reference number into a chapter and verse. Chapters
 * must be added in chapter order, since a chapter's position is worked out from its number.
 * AddChapter sets the flag that picks the search: a scan if some chapter is unordered, otherwise a
 * binary search over the chapters' number ranges.
 */
#include "refs/maps/ref_book_info.h"

#include <stdexcept>

namespace refs {

CRefBookInfo::CRefBookInfo(int book, RefNumber firstNumber, RefNumber lastNumber, int firstChapter)
    : book_(static_cast<std::int16_t>(book)),
      firstNumber_(firstNumber),
      lastNumber_(lastNumber),
      firstChapter_(static_cast<std::int16_t>(firstChapter)) {}

CRefBookInfo::~CRefBookInfo() {
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
}

void CRefBookInfo::AddChapter(std::unique_ptr<CRefChapterInfo> chapter) {
  if (chapter == nullptr) throw std::invalid_argument("null chapter");
  // One such chapter switches the whole book to the scan, because overlapping ranges would mislead
  // the binary search.
  if (chapter->IsUnordered()) unordered_ = true;
  SetAtGrow(GetSize(), chapter.get());
  chapter.release();
}

const CRefChapterInfo& CRefBookInfo::ChapterAt(int index) const {
  return *static_cast<const CRefChapterInfo*>(GetAt(index));
}

// With first chapter 1, chapter 3 is at index 2.
const CRefChapterInfo& CRefBookInfo::Chapter(int chapter) const { return ChapterAt(chapter - firstChapter_); }

bool CRefBookInfo::FindChapterVerse(RefNumber number, int& chapter, int& verse) const {
  if (unordered_) {
    // Chapter ranges may overlap: the first chapter whose verses carry the
    // number answers.
    for (int i = 0; i < GetSize(); ++i) {
      const CRefChapterInfo& info = ChapterAt(i);
      if (!info.HoldsNumber(number)) continue;
      const int found = info.FindVerse(number);
      if (found != kNoPart) {
        chapter = info.GetChapter();
        verse = found;
        return true;
      }
    }
    return false;
  }
  int low = 0;
  int high = GetSize() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const CRefChapterInfo& info = ChapterAt(middle);
    if (number < info.GetFirstNumber()) {
      high = middle - 1;
    } else if (number > info.GetLastNumber()) {
      low = middle + 1;
    } else {
      const int found = info.FindVerse(number);
      // Ranges are taken not to overlap here, so a number missing from this chapter ends the
      // search.
      if (found == kNoPart) return false;
      chapter = info.GetChapter();
      verse = found;
      return true;
    }
  }
  return false;
}

}  // namespace refs
