// One chapter of a reference map: the reference numbers of its verses.
#pragma once

#include <cstdint>

#include "core/collections/array.h"
#include "refs/maps/ref_codes.h"

namespace refs {

// How a chapter stores its numbers.
enum class ChapterKind : std::uint16_t {
  Contiguous = 0,  // verse v is first number + (v - first verse); no table
  Ascending = 1,   // one number per verse, ascending
  AnyOrder = 2,    // one number per verse, in any order
};

class CRefChapterInfo : public CObject {
 public:
  // A contiguous chapter when `table` is null; otherwise the chapter takes the
  // table's values (one per verse, first verse first). The reader checks the
  // values before building the chapter.
  CRefChapterInfo(int book, int chapter, RefNumber firstNumber, RefNumber lastNumber, int firstVerse, int verseCount,
                  ChapterKind kind, const RefNumber* table);

  MFCObjectType GetObjectType() const override { return MFCObjectType::RefChapterInfo; }

  int GetBook() const { return book_; }
  int GetChapter() const { return chapter_; }
  RefNumber GetFirstNumber() const { return firstNumber_; }
  RefNumber GetLastNumber() const { return lastNumber_; }
  int GetFirstVerse() const { return firstVerse_; }
  int GetVerseCount() const { return verseCount_; }
  int GetLastVerse() const { return firstVerse_ + verseCount_ - 1; }
  bool IsContiguous() const { return numbers_.IsEmpty(); }
  bool IsUnordered() const { return unordered_; }
  bool HoldsNumber(RefNumber number) const { return number >= firstNumber_ && number <= lastNumber_; }

  // The numbers of the verses, first verse first; null for a contiguous
  // chapter. Valid while the chapter lives.
  const RefNumber* NumberTable() const { return IsContiguous() ? nullptr : &numbers_.GetAt(0); }
  // The number of a verse between the first and the last verse.
  RefNumber NumberOfVerse(int verse) const;
  // The verse that carries the number, or kNoPart.
  int FindVerse(RefNumber number) const;

 private:
  std::int16_t book_;
  std::int16_t chapter_;
  RefNumber firstNumber_;
  RefNumber lastNumber_;
  std::int16_t firstVerse_;
  std::int16_t verseCount_;
  CWordArray numbers_;
  bool unordered_;
};

}  // namespace refs
