// The flat look-up tables of a reference map must answer exactly as the search
// through its books and chapters does, for every number and every verse.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ref_test_helpers.h"
#include "refs/maps/ref_codes.h"
#include "refs/maps/ref_map.h"
#include "refs/system/system_data_files.h"

namespace {

using refs::CRefMap;
using refs::RefNumber;
using vestamar::test::RefBookSpec;
using vestamar::test::RefChapterSpec;
using vestamar::test::RefMapSpec;

struct Answer {
  int32_t code;
  int book, chapter, verse;
  bool operator==(const Answer&) const = default;
};

std::string text(const Answer& a) {
  return std::to_string(a.code) + " " + std::to_string(a.book) + ":" + std::to_string(a.chapter) + ":" +
         std::to_string(a.verse);
}

// The answer of the search: the book whose range holds the number, then the
// chapter and verse its search finds.
Answer searched(const CRefMap& map, RefNumber number) {
  Answer a{refs::kRefNotAssigned, map.FindBookOfReference(number), refs::kNoPart, refs::kNoPart};
  if (a.book == refs::kNoPart) return a;
  int chapter = 0, verse = 0;
  if (map.Book(a.book).FindChapterVerse(number, chapter, verse)) a = {0, a.book, chapter, verse};
  return a;
}

Answer looked(const CRefMap& map, RefNumber number) {
  Answer a{};
  a.code = map.GetBookChapterVerse(number, a.book, a.chapter, a.verse);
  return a;
}

// Book 1 is unordered: chapter 1 lists 5, 3, 4 in any order and chapter 2,
// whose range overlaps it, lists 4 and 2, so 4 belongs to chapter 1, the
// first to carry it. Book 2 has an ascending table with gaps; book 3 none.
RefMapSpec overlappingMap() {
  RefMapSpec map;
  map.name = "Overlapping";
  RefBookSpec first;
  first.firstNumber = 1;
  first.lastNumber = 5;
  first.chapters.push_back(RefChapterSpec{2, 3, 5, 1, 3, {5, 3, 4}});
  first.chapters.push_back(RefChapterSpec{2, 2, 4, 0, 2, {4, 2}});
  RefBookSpec second;
  second.firstNumber = 7;
  second.lastNumber = 12;
  second.chapters.push_back(RefChapterSpec{1, 7, 12, 0, 3, {7, 9, 12}});
  RefBookSpec third;
  third.firstNumber = 13;
  third.lastNumber = 12;
  map.books = {first, second, third};
  return map;
}

// Contiguous chapters over the same numbers again and again hold far more
// verses than numbers exist; such a map is searched instead of tabled.
RefMapSpec heavilyOverlappingMap() {
  RefMapSpec map;
  map.name = "Heavy";
  RefBookSpec book;
  book.firstNumber = 1;
  book.lastNumber = 32767;
  book.chapters.push_back(RefChapterSpec{2, 5, 6, 1, 2, {6, 5}});
  for (int i = 0; i < 9; ++i) book.chapters.push_back(RefChapterSpec{0, 1, 32767, 1, 32767, {}});
  map.books = {book};
  return map;
}

struct NamedMap {
  std::string name;
  std::unique_ptr<CRefMap> map;
};

std::vector<NamedMap> mapsToCheck() {
  std::vector<NamedMap> maps;
  for (const char* file : {"Default.VMP", "Synodal.VMP"}) {
    auto map = std::make_unique<CRefMap>();
    EXPECT_TRUE(map->Load(refs::BibleDataFolder() / file)) << file;
    maps.push_back({file, std::move(map)});
  }
  maps.push_back({"overlapping", refs::testing::loadMap(overlappingMap())});
  maps.push_back({"heavily overlapping", refs::testing::loadMap(heavilyOverlappingMap())});
  return maps;
}

TEST(RefNumberTables, EveryNumberOfEveryMapAnswersAsTheSearch) {
  for (const NamedMap& m : mapsToCheck()) {
    SCOPED_TRACE(m.name);
    ASSERT_NE(m.map, nullptr);
    int assigned = 0;
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
      const auto number = static_cast<RefNumber>(n);
      const Answer expected = searched(*m.map, number);
      const Answer actual = looked(*m.map, number);
      if (!(actual == expected)) {
        ADD_FAILURE() << "number " << n << ": " << text(actual) << ", the search says " << text(expected);
        break;
      }
      assigned += actual.code == 0;
    }
    EXPECT_GT(assigned, 0);
  }
}

// Inside the map both look-ups give the verse's own number exactly; one step
// outside a book, chapter or verse they clamp onto a verse of the map.
TEST(RefNumberTables, EveryVerseAndItsNeighboursNumberAsTheChapterSays) {
  for (const NamedMap& m : mapsToCheck()) {
    SCOPED_TRACE(m.name);
    const CRefMap& map = *m.map;
    for (int book = map.GetFirstBook() - 1; book <= map.GetLastBook() + 1; ++book) {
      const bool hasBook = map.HasBook(book) && map.Book(book).GetChapterCount() > 0;
      const int firstChapter = hasBook ? map.GetFirstChapter(book) : 1;
      const int lastChapter = hasBook ? map.GetLastChapter(book) : 1;
      for (int chapter = firstChapter - 1; chapter <= lastChapter + 1; ++chapter) {
        const bool hasChapter = hasBook && map.Book(book).HasChapter(chapter);
        const int firstVerse = hasChapter ? map.GetFirstVerse(book, chapter) : 1;
        const int lastVerse = hasChapter ? map.GetLastVerse(book, chapter) : 1;
        // The ends of the chapter, one step past them, and the extremes.
        std::vector<int> verses = {INT_MIN, firstVerse - 1, firstVerse, lastVerse, lastVerse + 1, INT_MAX};
        for (int verse : verses) {
          const bool inside = hasChapter && verse >= firstVerse && verse <= lastVerse;
          RefNumber number = 0, placed = 0;
          const int32_t clamp = map.GetReferenceNumber(book, chapter, verse, number);
          const int32_t placement = map.PlaceReference(book, chapter, verse, placed);
          EXPECT_EQ(number, placed);
          if (inside) {
            ASSERT_EQ(clamp, refs::kClampExact) << book << ":" << chapter << ":" << verse;
            EXPECT_EQ(placement, refs::kPlaceExact);
            EXPECT_EQ(number, map.Book(book).Chapter(chapter).NumberOfVerse(verse));
          } else {
            EXPECT_NE(clamp, refs::kClampExact) << book << ":" << chapter << ":" << verse;
            EXPECT_NE(placement, refs::kPlaceExact);
            int b = 0, c = 0, v = 0;
            EXPECT_EQ(map.GetBookChapterVerse(number, b, c, v), 0) << book << ":" << chapter << ":" << verse;
          }
        }
      }
    }
  }
}

TEST(RefNumberTables, OverlappingChaptersKeepTheFirstThatCarriesANumber) {
  auto map = refs::testing::loadMap(overlappingMap());
  ASSERT_NE(map, nullptr);
  int b = 0, c = 0, v = 0;
  EXPECT_EQ(map->GetBookChapterVerse(4, b, c, v), 0);
  EXPECT_EQ(text({0, b, c, v}), text({0, 1, 1, 3}));
  EXPECT_EQ(map->GetBookChapterVerse(2, b, c, v), 0);
  EXPECT_EQ(text({0, b, c, v}), text({0, 1, 2, 1}));
  RefNumber number = 0;
  EXPECT_EQ(map->GetReferenceNumber(1, 2, 0, number), refs::kClampExact);
  EXPECT_EQ(number, 4);
}

}  // namespace
