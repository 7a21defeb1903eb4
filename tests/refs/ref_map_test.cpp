/*
 * Checks the lookups between reference numbers and book, chapter and verse on small generated
 * maps. One map numbers its verses without gaps, so results can be counted off; the other has a
 * chapter in mixed order and one with gaps. Going from a verse to a number, a position outside the
 * map is moved to a nearby verse and the return code tells what was moved. Going from a number to
 * a verse nothing is moved: an unassigned number fails and leaves -1 in the parts that could not
 * be found.
 */
#include "refs/maps/ref_map.h"

#include <gtest/gtest.h>

#include <string>

#include "refs/maps/ref_codes.h"
#include "ref_test_helpers.h"

namespace {

using refs::CRefMap;
using refs::RefNumber;
using refs::testing::loadMap;
using vestamar::test::contiguousRefMap;
using vestamar::test::RefBookSpec;
using vestamar::test::RefChapterSpec;
using vestamar::test::RefMapSpec;

// Book 1: chapters of 3 and 2 verses (numbers 1-5); book 2: one chapter of 4
// (6-9); book 3: no chapters; book 4: three chapters of 2 (10-15).
RefMapSpec smallMap() { return contiguousRefMap("Small", 1, {{3, 2}, {4}, {}, {2, 2, 2}}); }

// Outside is marked by -1 because 0 can be a real answer: a chapter may begin at verse 0, as in
// tableMap().
TEST(RefMapQueries, AccessorsAnswerInsideTheMapAndMinusOneOutside) {
  auto map = loadMap(smallMap());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetName(), "Small");
  EXPECT_EQ(map->GetFirstBook(), 1);
  EXPECT_EQ(map->GetLastBook(), 4);
  EXPECT_EQ(map->GetFirstChapter(4), 1);
  EXPECT_EQ(map->GetLastChapter(4), 3);
  EXPECT_EQ(map->GetFirstVerse(1, 2), 1);
  EXPECT_EQ(map->GetLastVerse(1, 2), 2);
  EXPECT_TRUE(map->IsSingleChapterBook(2));
  EXPECT_FALSE(map->IsSingleChapterBook(1));
  // Book 3 is in the map but has no chapters, which does not make it a single-chapter book.
  EXPECT_FALSE(map->IsSingleChapterBook(3));

  EXPECT_EQ(map->GetFirstChapter(0), -1);
  EXPECT_EQ(map->GetLastChapter(5), -1);
  EXPECT_EQ(map->GetFirstVerse(1, 3), -1);
  EXPECT_EQ(map->GetLastVerse(3, 1), -1);
  EXPECT_EQ(map->GetLastVerse(-7, 1), -1);
  EXPECT_FALSE(map->IsSingleChapterBook(99));

  CRefMap empty;
  EXPECT_EQ(empty.GetFirstBook(), -1);
  EXPECT_EQ(empty.GetLastBook(), -1);
  EXPECT_EQ(empty.GetFirstChapter(1), -1);
}

// Walks the map through its own bounds while a separate counter predicts each number. The 3 + 2 +
// 4 + 6 verses take the counter from 1 to 16. For book 3 the chapter loop must take no turn, so
// its first chapter has to come out above its last.
TEST(RefMapQueries, EveryVerseRoundTrips) {
  auto map = loadMap(smallMap());
  ASSERT_NE(map, nullptr);
  RefNumber expected = 1;
  for (int book = map->GetFirstBook(); book <= map->GetLastBook(); ++book) {
    for (int chapter = map->GetFirstChapter(book); chapter <= map->GetLastChapter(book); ++chapter) {
      for (int verse = map->GetFirstVerse(book, chapter); verse <= map->GetLastVerse(book, chapter); ++verse) {
        RefNumber number = 0;
        EXPECT_EQ(map->GetReferenceNumber(book, chapter, verse, number), 0);
        EXPECT_EQ(number, expected);
        int b = 0, c = 0, v = 0;
        EXPECT_EQ(map->GetBookChapterVerse(number, b, c, v), 0);
        EXPECT_EQ(b, book);
        EXPECT_EQ(c, chapter);
        EXPECT_EQ(v, verse);
        ++expected;
      }
    }
  }
  EXPECT_EQ(expected, 16);
}

TEST(RefMapQueries, UnassignedNumbersFail) {
  auto map = loadMap(smallMap());
  ASSERT_NE(map, nullptr);
  // Starting from 7 proves that the -1 values are written by the call.
  int book = 7, chapter = 7, verse = 7;
  EXPECT_EQ(map->GetBookChapterVerse(0, book, chapter, verse), refs::kRefNotAssigned);
  EXPECT_EQ(book, -1);
  EXPECT_EQ(chapter, -1);
  EXPECT_EQ(verse, -1);
  // The last verse has number 15, so 16 is the first number past the map.
  EXPECT_EQ(map->GetBookChapterVerse(16, book, chapter, verse), refs::kRefNotAssigned);
  EXPECT_EQ(book, -1);
  EXPECT_EQ(map->FindBookOfReference(9), 2);
  EXPECT_EQ(map->FindBookOfReference(10), 4);  // the book without chapters holds no number
  EXPECT_EQ(map->FindBookOfReference(65535), -1);
}

// The clamp is what GetReferenceNumber returns: 0 for an exact hit, otherwise 1, 2 or 3 for a
// moved book, chapter or verse, naming only the outermost one. The placement is what
// PlaceReference returns and also gives the side: 3 is exact, 0, 1 and 2 lie before the first
// book, chapter or verse, and 4, 5 and 6 lie after the last verse, chapter or book.
struct ClampCase {
  int book, chapter, verse;
  RefNumber number;
  int32_t clamp;
  int32_t placement;
};

class RefMapClamping : public ::testing::TestWithParam<ClampCase> {};

TEST_P(RefMapClamping, GetReferenceNumberAndPlaceReferenceAgree) {
  auto map = loadMap(smallMap());
  ASSERT_NE(map, nullptr);
  const ClampCase& c = GetParam();
  RefNumber number = 0;
  EXPECT_EQ(map->GetReferenceNumber(c.book, c.chapter, c.verse, number), c.clamp);
  EXPECT_EQ(number, c.number);
  // Reset so that the second call cannot pass on the number left by the first.
  number = 0;
  EXPECT_EQ(map->PlaceReference(c.book, c.chapter, c.verse, number), c.placement);
  EXPECT_EQ(number, c.number);
}

// A moved book still honours the chapter and verse asked for, but a moved chapter drops the verse:
// {1, 9, 1} gives 5, the last verse of chapter 2, and not 4, its first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefMapClamping,
    ::testing::Values(ClampCase{1, 1, 1, 1, 0, 3},      // exact
                      ClampCase{4, 2, 2, 13, 0, 3},     // exact, later book
                      ClampCase{0, 1, 1, 1, 1, 0},      // book below the map
                      ClampCase{-5, 9, 9, 5, 1, 0},     // chapter and verse still clamp in the first book
                      ClampCase{200, 1, 1, 10, 1, 6},   // book above the map: chapter 1 verse 1 of the last
                      ClampCase{200, 99, 99, 15, 1, 6}, // ... or its last verse
                      ClampCase{1, 0, 5, 1, 2, 1},      // chapter below: first verse of the first chapter
                      ClampCase{1, 9, 1, 5, 2, 5},      // chapter above: last verse of the last chapter
                      ClampCase{1, 1, 0, 1, 3, 2},      // verse below
                      ClampCase{1, 1, 4, 3, 3, 4},      // verse above
                      ClampCase{3, 1, 1, 10, 1, 1}),    // a book without chapters: the next book's first verse
    [](const ::testing::TestParamInfo<ClampCase>& info) {
      // Test names may not contain a minus sign, so -5 is written as m5, giving
      // Bookm5Chapter9Verse9.
      auto part = [](int value) { return value < 0 ? "m" + std::to_string(-value) : std::to_string(value); };
      return "Book" + part(info.param.book) + "Chapter" + part(info.param.chapter) + "Verse" + part(info.param.verse);
    });

// With no later book to move on to, the lookup goes back to the last verse before the empty book,
// number 2. The placement still tells the two requests apart: book 7 is past the last book, while
// book 2 exists and only its chapter is missing.
TEST(RefMapQueries, BookWithoutChaptersAtTheEndFallsBack) {
  auto map = loadMap(contiguousRefMap("Tail", 1, {{2}, {}}));
  ASSERT_NE(map, nullptr);
  RefNumber number = 0;
  EXPECT_EQ(map->GetReferenceNumber(2, 1, 1, number), refs::kClampBook);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(map->PlaceReference(7, 1, 1, number), refs::kPlaceAfterLastBook);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(map->PlaceReference(2, 1, 1, number), refs::kPlaceAfterLastChapter);
}

TEST(RefMapQueries, EmptyMapYieldsNumberZero) {
  CRefMap map;
  RefNumber number = 9;
  EXPECT_EQ(map.GetReferenceNumber(1, 1, 1, number), refs::kClampBook);
  // The old value 9 must be overwritten; 0 belongs to no verse, so it cannot be taken for a
  // result.
  EXPECT_EQ(number, 0);
  int b, c, v;
  EXPECT_EQ(map.GetBookChapterVerse(1, b, c, v), refs::kRefNotAssigned);
}

// Book 1 (numbers 1-5): chapter 1 lists 5, 3, 4 in any order, chapter 2 holds
// 1-2 contiguously, below chapter 1's numbers. Book 2 (numbers 7-12): one
// chapter whose ascending table leaves gaps.
RefMapSpec tableMap() {
  RefMapSpec map;
  map.name = "Tables";
  RefBookSpec first;
  first.firstNumber = 1;
  first.lastNumber = 5;
  // The fields are kind, first number, last number, first verse, verse count and table. Position
  // in the table decides the verse: verse 1 is 5, verse 2 is 3 and verse 3 is 4.
  first.chapters.push_back(RefChapterSpec{2, 3, 5, 1, 3, {5, 3, 4}});
  first.chapters.push_back(RefChapterSpec{0, 1, 2, 1, 2, {}});
  RefBookSpec second;
  second.firstNumber = 7;
  second.lastNumber = 12;
  // Verses start at 0 here, so 7, 9 and 12 are verses 0, 1 and 2, while 8, 10 and 11 lie in the
  // range without belonging to a verse.
  second.chapters.push_back(RefChapterSpec{1, 7, 12, 0, 3, {7, 9, 12}});
  map.books = {first, second};
  return map;
}

// Numbers 1 and 2 belong to chapter 2 although chapter 1 holds higher ones, so a search that
// relied on chapters ascending would miss them. Each number is also converted back to show that
// both directions agree.
TEST(RefMapQueries, ChapterTablesInAnyOrderAreSearchedChapterByChapter) {
  auto map = loadMap(tableMap());
  ASSERT_NE(map, nullptr);
  struct {
    RefNumber number;
    int book, chapter, verse;
  } cases[] = {{3, 1, 1, 2}, {5, 1, 1, 1}, {4, 1, 1, 3}, {1, 1, 2, 1}, {2, 1, 2, 2},
               {7, 2, 1, 0}, {9, 2, 1, 1}, {12, 2, 1, 2}};
  for (const auto& c : cases) {
    int b = 0, ch = 0, v = 0;
    EXPECT_EQ(map->GetBookChapterVerse(c.number, b, ch, v), 0) << c.number;
    EXPECT_EQ(b, c.book) << c.number;
    EXPECT_EQ(ch, c.chapter) << c.number;
    EXPECT_EQ(v, c.verse) << c.number;
    RefNumber back = 0;
    EXPECT_EQ(map->GetReferenceNumber(c.book, c.chapter, c.verse, back), 0);
    EXPECT_EQ(back, c.number);
  }
  // A gap of the ascending table: the book is known, the verse is not.
  int b = 0, ch = 0, v = 0;
  EXPECT_EQ(map->GetBookChapterVerse(8, b, ch, v), refs::kRefNotAssigned);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(ch, -1);
  // Number 6 falls between the books' ranges, 1-5 and 7-12, so not even the book is known.
  EXPECT_EQ(map->GetBookChapterVerse(6, b, ch, v), refs::kRefNotAssigned);
  EXPECT_EQ(b, -1);
  // Verse 0 exists in book 2: a chapter below the first clamps onto it.
  RefNumber number = 0;
  EXPECT_EQ(map->GetReferenceNumber(2, 0, 5, number), refs::kClampChapter);
  EXPECT_EQ(number, 7);
}

}  // namespace
