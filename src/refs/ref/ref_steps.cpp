// Moving a reference verse by verse through its map, and snapping a number to
// the nearest verse.
#include <algorithm>

#include "refs/maps/ref_map.h"
#include "refs/ref/ext_ref.h"
#include "refs/ref/ref.h"

namespace refs {
namespace {

// Every map numbers fewer verses than this, so a longer move wraps.
constexpr long long kMostVerses = 65535;

bool hasChapters(const CRefMap& map, int book) { return map.Book(book).GetChapterCount() > 0; }

// The next (or previous) book that has chapters, wrapping at the map's ends.
// The reader refuses a map without verses, so one exists.
int neighbourBook(const CRefMap& map, int book, int direction) {
  do {
    book += direction;
    if (book > map.GetLastBook()) book = map.GetFirstBook();
    if (book < map.GetFirstBook()) book = map.GetLastBook();
  } while (!hasChapters(map, book));
  return book;
}

long long verseCount(const CRefMap& map) {
  long long total = 0;
  for (int book = map.GetFirstBook(); book <= map.GetLastBook(); ++book) {
    const CRefBookInfo& info = map.Book(book);
    for (int i = 0; i < info.GetChapterCount(); ++i) total += info.ChapterAt(i).GetVerseCount();
  }
  return total;
}

// Moves by `count` verses, forward when direction is 1 and back when -1.
int32_t step(CRef& ref, long long count, int direction, const CRefMap* map) {
  if (map == nullptr) return kRefFailed;
  int book = kNoPart, chapter = kNoPart, verse = kNoPart;
  if (map->GetBookChapterVerse(ref.GetNumber(), book, chapter, verse) != 0) return kRefFailed;
  if (count < 0) {
    count = -count;
    direction = -direction;
  }
  // A whole turn through the map ends where it began.
  if (count > kMostVerses) count %= verseCount(*map);

  while (count > 0) {
    if (direction > 0) {
      const int last = map->GetLastVerse(book, chapter);
      const long long taken = std::min<long long>(count, last - verse + 1);
      verse += static_cast<int>(taken);
      count -= taken;
      if (verse > last) {
        if (++chapter > map->GetLastChapter(book)) {
          book = neighbourBook(*map, book, 1);
          chapter = map->GetFirstChapter(book);
        }
        verse = map->GetFirstVerse(book, chapter);
      }
    } else {
      const int first = map->GetFirstVerse(book, chapter);
      const long long taken = std::min<long long>(count, verse - first + 1);
      verse -= static_cast<int>(taken);
      count -= taken;
      if (verse < first) {
        if (--chapter < map->GetFirstChapter(book)) {
          book = neighbourBook(*map, book, -1);
          chapter = map->GetLastChapter(book);
        }
        verse = map->GetLastVerse(book, chapter);
      }
    }
  }
  RefNumber number = 0;
  const int32_t code = map->GetReferenceNumber(book, chapter, verse, number);
  ref.SetNumber(number);
  return code;
}

bool isVerse(const CRefMap& map, long long number) {
  int book = 0, chapter = 0, verse = 0;
  return map.GetBookChapterVerse(static_cast<RefNumber>(number), book, chapter, verse) == 0;
}

}  // namespace

int32_t StepReferenceForward(CRef& ref, int count, const CRefMap* map) { return step(ref, count, 1, map); }
int32_t StepReferenceBack(CRef& ref, int count, const CRefMap* map) { return step(ref, count, -1, map); }

bool CExtRef::SnapToValid(const CRefMap* map) {
  if (map == nullptr) return false;
  const long long number = GetNumber();
  if (number != 0 && isVerse(*map, number)) return true;
  // Every verse lies inside a book's range, so the walks stop at the ends of
  // those ranges rather than at the number limit: a number far past the map
  // then costs no more than one near it.
  long long lowest = kMostVerses + 1, highest = 0;
  for (int book = map->GetFirstBook(); book <= map->GetLastBook(); ++book) {
    if (!hasChapters(*map, book)) continue;
    lowest = std::min<long long>(lowest, map->Book(book).GetFirstNumber());
    highest = std::max<long long>(highest, map->Book(book).GetLastNumber());
  }
  const long long bottom = std::max(1LL, lowest), top = std::min(kMostVerses, highest);
  long long lower = std::min(number - 1, top);
  while (lower >= bottom && !isVerse(*map, lower)) --lower;
  long long upper = std::max(number + 1, bottom);
  while (upper <= top && !isVerse(*map, upper)) ++upper;
  const bool hasLower = lower >= bottom;
  const bool hasUpper = upper <= top;
  long long chosen = 0;
  if (hasLower && hasUpper) {
    chosen = upper - number < number - lower ? upper : lower;  // a tie goes down
  } else if (hasLower) {
    chosen = lower;
  } else if (hasUpper) {
    chosen = upper;
  }
  SetNumber(static_cast<RefNumber>(chosen));
  return true;
}

}  // namespace refs
