/*
 * Converts between reference numbers and book, chapter and verse, and moves places outside the map
 * to a verse inside it. Both directions ask the flat tables in index_ first and turn to the book
 * objects when the tables give no answer. GetReferenceNumber and PlaceReference share Resolve,
 * which works from book down to verse, and differ in which of its two codes they return.
 */
#include "refs/maps/ref_map.h"

#include <climits>
#include <stdexcept>

namespace refs {

struct CRefMap::Resolved {
  RefNumber number = 0;
  int32_t clamp = kClampExact;
  int32_t placement = kPlaceExact;

  // The first adjustment decides both codes.
  void adjusted(int32_t clampCode, int32_t placementCode) {
    // A later step may adjust again, so the first code must stick: a chapter below the range also
    // sets the verse to 0, which the verse step may then move, yet the code stays kClampChapter.
    if (clamp != kClampExact) return;
    clamp = clampCode;
    placement = placementCode;
  }
};

CRefMap::~CRefMap() { RemoveAllBooks(); }

void CRefMap::RemoveAllBooks() {
  // The tables go first because their chapter entries hold pointers to number tables obtained from
  // the books deleted below.
  index_.Clear();
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

const CRefBookInfo& CRefMap::Book(int book) const {
  if (!HasBook(book)) throw std::out_of_range("book outside the reference map");
  // Books sit without gaps from firstBook_ on: with a first book of 40, book 42 is entry 2.
  return *static_cast<const CRefBookInfo*>(GetAt(book - firstBook_));
}

int CRefMap::GetFirstChapter(int book) const { return HasBook(book) ? Book(book).GetFirstChapter() : kNoPart; }

int CRefMap::GetLastChapter(int book) const { return HasBook(book) ? Book(book).GetLastChapter() : kNoPart; }

int CRefMap::GetFirstVerse(int book, int chapter) const {
  if (!HasBook(book) || !Book(book).HasChapter(chapter)) return kNoPart;
  return Book(book).Chapter(chapter).GetFirstVerse();
}

int CRefMap::GetLastVerse(int book, int chapter) const {
  if (!HasBook(book) || !Book(book).HasChapter(chapter)) return kNoPart;
  return Book(book).Chapter(chapter).GetLastVerse();
}

bool CRefMap::IsSingleChapterBook(int book) const { return HasBook(book) && Book(book).GetChapterCount() == 1; }

int CRefMap::FindBookOfReference(RefNumber number) const {
  // Books hold ascending, disjoint ranges; a book without chapters holds the
  // empty range between its neighbours.
  int low = 0;
  int high = GetSize() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const CRefBookInfo& info = *static_cast<const CRefBookInfo*>(GetAt(middle));
    // A book without chapters has a first number one above its last, so it never matches: with
    // first 101 and last 100, number 100 goes left and 101 goes right.
    if (number < info.GetFirstNumber()) {
      high = middle - 1;
    } else if (number > info.GetLastNumber()) {
      low = middle + 1;
    } else {
      return info.GetBook();
    }
  }
  return kNoPart;
}

int32_t CRefMap::GetBookChapterVerse(RefNumber number, int& book, int& chapter, int& verse) const {
  if (index_.Find(number, book, chapter, verse)) return 0;
  // No verse carries the number (or the map has no tables): the search
  // still names the book whose range holds it.
  book = FindBookOfReference(number);
  chapter = kNoPart;
  verse = kNoPart;
  if (book == kNoPart) return kRefNotAssigned;
  // A book's range may hold numbers that none of its chapters use, so finding the book is not yet
  // success; the book is still handed back with the error code.
  if (!Book(book).FindChapterVerse(number, chapter, verse)) {
    chapter = kNoPart;
    verse = kNoPart;
    return kRefNotAssigned;
  }
  return 0;
}

CRefMap::Resolved CRefMap::Resolve(int book, int chapter, int verse) const {
  Resolved result;
  if (IsEmpty()) {
    result.adjusted(kClampBook, kPlaceBeforeFirstBook);
    return result;
  }
  // Only the book changes here; chapter and verse are then tested against the new book. If the
  // last book is 66, asking for 70 3:5 gives 66 3:5 when that verse exists, with kClampBook.
  if (book < GetFirstBook()) {
    book = GetFirstBook();
    result.adjusted(kClampBook, kPlaceBeforeFirstBook);
  } else if (book > GetLastBook()) {
    book = GetLastBook();
    result.adjusted(kClampBook, kPlaceAfterLastBook);
  }

  if (Book(book).GetChapterCount() == 0) {
    // A book this edition does not have: the first verse of the next book
    // that has chapters, else the last verse of the one before.
    int next = book + 1;
    while (next <= GetLastBook() && Book(next).GetChapterCount() == 0) ++next;
    if (next <= GetLastBook()) {
      result.adjusted(kClampBook, kPlaceBeforeFirstChapter);
      const CRefChapterInfo& first = Book(next).ChapterAt(0);
      result.number = first.NumberOfVerse(first.GetFirstVerse());
      return result;
    }
    int previous = book - 1;
    while (previous >= GetFirstBook() && Book(previous).GetChapterCount() == 0) --previous;
    if (previous >= GetFirstBook()) {
      result.adjusted(kClampBook, kPlaceAfterLastChapter);
      const CRefBookInfo& info = Book(previous);
      const CRefChapterInfo& last = info.ChapterAt(info.GetChapterCount() - 1);
      result.number = last.NumberOfVerse(last.GetLastVerse());
      return result;
    }
    result.adjusted(kClampBook, kPlaceBeforeFirstBook);
    return result;  // no verses at all; the reader never loads such a map
  }

  const CRefBookInfo& info = Book(book);
  // Verse 0 and INT_MAX make the verse step below pick the end nearest the request: chapter 30 of
  // a book ending in chapter 28 with 20 verses gives 28:20.
  if (chapter < info.GetFirstChapter()) {
    chapter = info.GetFirstChapter();
    verse = 0;
    result.adjusted(kClampChapter, kPlaceBeforeFirstChapter);
  } else if (chapter > info.GetLastChapter()) {
    chapter = info.GetLastChapter();
    verse = INT_MAX;
    result.adjusted(kClampChapter, kPlaceAfterLastChapter);
  }

  const CRefChapterInfo& chapterInfo = info.Chapter(chapter);
  if (verse < chapterInfo.GetFirstVerse()) {
    verse = chapterInfo.GetFirstVerse();
    result.adjusted(kClampVerse, kPlaceBeforeFirstVerse);
  } else if (verse > chapterInfo.GetLastVerse()) {
    verse = chapterInfo.GetLastVerse();
    result.adjusted(kClampVerse, kPlaceAfterLastVerse);
  }
  result.number = chapterInfo.NumberOfVerse(verse);
  return result;
}

int32_t CRefMap::GetReferenceNumber(int book, int chapter, int verse, RefNumber& number) const {
  if (index_.NumberOf(book, chapter, verse, number)) return kClampExact;
  // A miss can also mean that the map has no tables; Resolve then leaves a place inside the map as
  // it is and the code stays kClampExact.
  const Resolved resolved = Resolve(book, chapter, verse);
  number = resolved.number;
  return resolved.clamp;
}

int32_t CRefMap::PlaceReference(int book, int chapter, int verse, RefNumber& number) const {
  if (index_.NumberOf(book, chapter, verse, number)) return kPlaceExact;
  const Resolved resolved = Resolve(book, chapter, verse);
  number = resolved.number;
  return resolved.placement;
}

}  // namespace refs
