// One book of a reference map: its chapters in chapter order.
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/ob_array.h"
#include "refs/maps/ref_chapter_info.h"

namespace refs {

class CRefBookInfo : public CObArray2 {
 public:
  // A book without chapters keeps the empty range lastNumber = firstNumber - 1.
  CRefBookInfo(int book, RefNumber firstNumber, RefNumber lastNumber, int firstChapter);
  ~CRefBookInfo() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::RefBookInfo; }

  // Appends the next chapter and takes it over.
  void AddChapter(std::unique_ptr<CRefChapterInfo> chapter);

  int GetBook() const { return book_; }
  RefNumber GetFirstNumber() const { return firstNumber_; }
  RefNumber GetLastNumber() const { return lastNumber_; }
  int GetFirstChapter() const { return firstChapter_; }
  int GetLastChapter() const { return firstChapter_ + GetSize() - 1; }
  int GetChapterCount() const { return GetSize(); }
  bool HasChapter(int chapter) const { return chapter >= firstChapter_ && chapter <= GetLastChapter(); }
  bool IsUnordered() const { return unordered_; }
  bool HoldsNumber(RefNumber number) const { return number >= firstNumber_ && number <= lastNumber_; }

  // The chapter of that number; it must be one of the book's chapters.
  const CRefChapterInfo& Chapter(int chapter) const;
  const CRefChapterInfo& ChapterAt(int index) const;

  // The chapter and verse of a number, or false when no verse of the book
  // carries it.
  bool FindChapterVerse(RefNumber number, int& chapter, int& verse) const;

 private:
  std::int16_t book_;
  RefNumber firstNumber_;
  RefNumber lastNumber_;
  std::int16_t firstChapter_;
  bool unordered_ = false;
};

}  // namespace refs
