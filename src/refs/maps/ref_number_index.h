// Flat tables over a loaded reference map, so that the two hot look-ups are a
// few array loads instead of searches through the book and chapter objects:
// a reference number to its book, chapter and verse, and back. Built once
// when the map is loaded; the map's books answer whatever the tables do not
// hold (clamping, numbers no verse carries).
#pragma once

#include <cstdint>
#include <vector>

#include "refs/maps/ref_codes.h"

namespace refs {

class CRefMap;

class RefNumberIndex {
 public:
  // Replaces the tables with those of the map's books. A map whose chapters
  // number more than the tables can address is left without tables: every
  // look-up then answers false and the map searches its books.
  void Build(const CRefMap& map);
  void Clear();

  // The verse that carries the number, as the map's search finds it; false
  // when no verse carries it.
  bool Find(RefNumber number, int& book, int& chapter, int& verse) const {
    if (number >= places_.size()) return false;
    const std::uint32_t place = places_[number];
    if (place == 0) return false;
    const Chapter& c = chapters_[(place >> kVerseBits) - 1];
    book = c.book;
    chapter = c.chapter;
    verse = c.firstVerse + static_cast<int>(place & kVerseMask);
    return true;
  }

  // The number of a verse inside the map; false when the book, chapter or
  // verse lies outside it (the map then clamps).
  bool NumberOf(int book, int chapter, int verse, RefNumber& number) const;

 private:
  static constexpr unsigned kVerseBits = 15;  // verse counts stay below 32768
  static constexpr std::uint32_t kVerseMask = (std::uint32_t{1} << kVerseBits) - 1;
  // Chapter slots are stored plus one in the bits above the verse offset.
  static constexpr std::size_t kMaxChapters = (std::size_t{1} << (32 - kVerseBits)) - 2;
  // Real maps hold about 31 000 verses; a map whose chapters overlap so much
  // that they hold many times the 65 535 numbers is searched instead of
  // spending memory and load time on tables for it.
  static constexpr std::size_t kMaxIndexedVerses = std::size_t{1} << 18;

  struct Book {
    std::int32_t firstChapter = 0;
    std::int32_t chapterCount = 0;
    std::uint32_t firstSlot = 0;
  };
  struct Chapter {
    std::int16_t book = 0;
    std::int16_t chapter = 0;
    std::int16_t firstVerse = 0;
    std::int16_t verseCount = 0;
    RefNumber firstNumber = 0;
    const RefNumber* numbers = nullptr;  // null for a contiguous chapter
  };

  int firstBook_ = 0;
  std::vector<Book> books_;
  std::vector<Chapter> chapters_;
  // By number: (chapter slot + 1) << kVerseBits | verse offset; 0 for none.
  std::vector<std::uint32_t> places_;
};

}  // namespace refs
