/*
 * Builds the flat tables from a map's books and answers the look-up from book, chapter and verse
 * to number. Build counts first, then fills local vectors and moves them into place at the end.
 * Chapter entries keep pointers to the chapters' own number tables, so the index must be cleared
 * before the map's books are deleted.
 */
#include "refs/maps/ref_number_index.h"

#include "refs/maps/ref_map.h"

namespace refs {

void RefNumberIndex::Clear() {
  firstBook_ = 0;
  books_.clear();
  chapters_.clear();
  places_.clear();
}

void RefNumberIndex::Build(const CRefMap& map) {
  Clear();
  if (map.IsEmpty()) return;
  std::size_t chapterCount = 0, verseCount = 0;
  RefNumber largest = 0;
  for (int book = map.GetFirstBook(); book <= map.GetLastBook(); ++book) {
    const CRefBookInfo& info = map.Book(book);
    chapterCount += static_cast<std::size_t>(info.GetChapterCount());
    for (int i = 0; i < info.GetChapterCount(); ++i) verseCount += static_cast<std::size_t>(info.ChapterAt(i).GetVerseCount());
    // Books without chapters are left out, as their last number only marks an empty range and
    // would not belong to a verse.
    if (info.GetChapterCount() > 0 && info.GetLastNumber() > largest) largest = info.GetLastNumber();
  }
  // Clear has already run, so returning here leaves empty tables and each look-up answers false.
  if (chapterCount > kMaxChapters || verseCount > kMaxIndexedVerses) return;

  std::vector<Book> books;
  std::vector<Chapter> chapters;
  std::vector<std::uint32_t> places(std::size_t{largest} + 1, 0);
  books.reserve(static_cast<std::size_t>(map.GetSize()));
  chapters.reserve(chapterCount);
  for (int book = map.GetFirstBook(); book <= map.GetLastBook(); ++book) {
    const CRefBookInfo& info = map.Book(book);
    books.push_back({info.GetFirstChapter(), info.GetChapterCount(), static_cast<std::uint32_t>(chapters.size())});
    // Chapters in order and the first verse to carry a number keeps it: the
    // search of an unordered book answers with the first chapter that has it,
    // and in an ordered book no two chapters share a number.
    for (int i = 0; i < info.GetChapterCount(); ++i) {
      const CRefChapterInfo& c = info.ChapterAt(i);
      const std::uint32_t slot = static_cast<std::uint32_t>(chapters.size()) + 1;
      chapters.push_back({static_cast<std::int16_t>(book), static_cast<std::int16_t>(c.GetChapter()),
                          static_cast<std::int16_t>(c.GetFirstVerse()), static_cast<std::int16_t>(c.GetVerseCount()),
                          c.GetFirstNumber(), c.NumberTable()});
      for (int offset = 0; offset < c.GetVerseCount(); ++offset) {
        std::uint32_t& place = places[c.NumberOfVerse(c.GetFirstVerse() + offset)];
        // Chapter entry 2 has slot 3; with verse offset 4 the place is 3 * 32768 + 4 = 98308,
        // which Find splits back into entry 2 and offset 4. The added one keeps entry 0 with
        // offset 0 distinct from an unused number.
        if (place == 0) place = slot << kVerseBits | static_cast<std::uint32_t>(offset);
      }
    }
  }
  firstBook_ = map.GetFirstBook();
  books_ = std::move(books);
  chapters_ = std::move(chapters);
  places_ = std::move(places);
}

namespace {

// The offset of `value` from `first` when it lies in [first, first + count).
bool offsetIn(int value, int first, int count, std::size_t& offset) {
  // Widened to 64 bits because callers may pass any int, and subtracting from a value near INT_MIN
  // would overflow.
  const std::int64_t d = std::int64_t{value} - first;
  if (d < 0 || d >= count) return false;
  offset = static_cast<std::size_t>(d);
  return true;
}

}  // namespace

bool RefNumberIndex::NumberOf(int book, int chapter, int verse, RefNumber& number) const {
  std::size_t b = 0, c = 0, v = 0;
  if (!offsetIn(book, firstBook_, static_cast<int>(books_.size()), b)) return false;
  const Book& bookEntry = books_[b];
  if (!offsetIn(chapter, bookEntry.firstChapter, bookEntry.chapterCount, c)) return false;
  // All chapters lie in one vector; if a book's chapters start at slot 50, its third chapter is
  // entry 52.
  const Chapter& chapterEntry = chapters_[bookEntry.firstSlot + c];
  if (!offsetIn(verse, chapterEntry.firstVerse, chapterEntry.verseCount, v)) return false;
  // Without a table the numbers run on from the first: first number 101 and offset 4 give 105.
  number = chapterEntry.numbers != nullptr ? chapterEntry.numbers[v]
                                          : static_cast<RefNumber>(chapterEntry.firstNumber + v);
  return true;
}

}  // namespace refs
