/*
 * These tests pin down how two article ranges compare and how a single range is built, reset and
 * sorted. A table gives pairs of ranges with the relations asked for, and each result must equal
 * the expected flags exactly, so a surplus flag fails as surely as a missing one. The second test
 * covers the constructors, the accessors and the order a std::set gives the ranges.
 */
#include "searchindex/article_offset_range.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace SearchUtil;
using R = CArticleOffsetRange;

constexpr std::uint32_t kStarts = dtCompareStartsBefore | dtCompareStartsEqual | dtCompareStartsAfter;
constexpr std::uint32_t kEnds = dtCompareEndsBefore | dtCompareEndsEqual | dtCompareEndsAfter;
// Between differing ranges these relations show up in the result only on request: "inside, not
// requested" and "inside, requested" use the same ranges and differ in just the containment flag.
constexpr std::uint32_t kAllOptional = dtCompareLeftInRight | dtCompareRightInLeft | dtCompareLessThan;

// A range's end is exclusive where ranges meet: 0 to 5 and 5 to 9 do not intersect. An empty range
// at the other's start (3 in 3 to 9) does intersect, while one at its end (9) counts as greater.
TEST(ArticleOffsetRangeCompare, Relations) {
  struct Case {
    const char* what;
    R left, right;
    // Asking for one order relation can bring back the opposite one: with greater-than requested,
    // 0 to 5 against 5 to 9 answers less-than.
    std::uint32_t requested;
    std::uint32_t expected;
  } cases[] = {
      {"identical, nothing requested", R(1, 2, 1, 5), R(1, 2, 1, 5), 0, 0x4B9},
      {"identical empty ranges", R(4, 4, 4, 4), R(4, 4, 4, 4), 0, 0x4B9},
      {"touching, less-than requested", R(1, 0, 1, 5), R(1, 5, 1, 9), dtCompareLessThan,
       dtCompareStartsBefore | dtCompareEndsBefore | dtCompareLessThan},
      {"touching, greater-than asks for both", R(1, 0, 1, 5), R(1, 5, 1, 9), dtCompareGreaterThan,
       dtCompareStartsBefore | dtCompareEndsBefore | dtCompareLessThan},
      {"touching from the right", R(1, 5, 1, 9), R(1, 0, 1, 5), dtCompareLessThan,
       dtCompareStartsAfter | dtCompareEndsAfter | dtCompareGreaterThan},
      {"inside, not requested", R(1, 2, 1, 4), R(1, 0, 1, 9), 0,
       dtCompareStartsAfter | dtCompareEndsBefore | dtCompareIntersect},
      {"inside, requested", R(1, 2, 1, 4), R(1, 0, 1, 9), dtCompareLeftInRight,
       dtCompareStartsAfter | dtCompareEndsBefore | dtCompareIntersect | dtCompareLeftInRight},
      {"inside, only the other containment requested", R(1, 2, 1, 4), R(1, 0, 1, 9), dtCompareRightInLeft,
       dtCompareStartsAfter | dtCompareEndsBefore | dtCompareIntersect},
      {"contains, requested", R(1, 0, 1, 9), R(1, 2, 1, 4), kAllOptional,
       dtCompareStartsBefore | dtCompareEndsAfter | dtCompareIntersect | dtCompareRightInLeft},
      {"same start, shorter", R(1, 0, 1, 3), R(1, 0, 1, 9), kAllOptional,
       dtCompareStartsEqual | dtCompareEndsBefore | dtCompareIntersect | dtCompareLeftInRight},
      {"overlapping, neither inside", R(1, 0, 1, 6), R(1, 3, 1, 9), kAllOptional,
       dtCompareStartsBefore | dtCompareEndsBefore | dtCompareIntersect},
      {"empty left at the right's start", R(1, 3, 1, 3), R(1, 3, 1, 9), 0,
       dtCompareStartsEqual | dtCompareEndsBefore | dtCompareIntersect},
      {"empty left at the right's end", R(1, 9, 1, 9), R(1, 3, 1, 9), dtCompareLessThan,
       dtCompareStartsAfter | dtCompareEndsEqual | dtCompareGreaterThan},
      {"articles before offsets", R(2, 0, 2, 1), R(1, 50, 1, 900), dtCompareLessThan,
       dtCompareStartsAfter | dtCompareEndsAfter | dtCompareGreaterThan},
      {"across articles", R(1, 800, 2, 10), R(2, 0, 2, 5), kAllOptional,
       dtCompareStartsBefore | dtCompareEndsAfter | dtCompareIntersect | dtCompareRightInLeft},
      {"unsigned articles", R(0x80000000, 0, 0x80000000, 1), R(1, 0, 1, 1), dtCompareLessThan,
       dtCompareStartsAfter | dtCompareEndsAfter | dtCompareGreaterThan},
      {"unsigned offsets", R(1, 0xFFFFFFF0, 1, 0xFFFFFFFF), R(1, 0, 1, 5), dtCompareLessThan,
       dtCompareStartsAfter | dtCompareEndsAfter | dtCompareGreaterThan},
  };
  const CArticleOffsetRangeCompare compare;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t flags = compare(c.left, c.right, c.requested);
    EXPECT_EQ(flags, c.expected) << std::hex << flags;
    // The ranges carry no subtype, so this flag must stay clear whatever was requested.
    EXPECT_FALSE(flags & dtCompareCrossSubtype);
    // Exactly one start and one end relation, always.
    EXPECT_EQ(__builtin_popcount(flags & kStarts), 1);
    EXPECT_EQ(__builtin_popcount(flags & kEnds), 1);
  }
}

TEST(ArticleOffsetRange, ConstructionAndOrder) {
  EXPECT_EQ(R(), R(0, 0, 0, 0));
  // The third argument is a length: 10 with length 5 ends at 15, and length 0 gives an empty range
  // that ends where it starts.
  const R span(3, 10, 0);
  EXPECT_EQ(span, R(3, 10, 3, 10));
  EXPECT_EQ(R(3, 10, 5), R(3, 10, 3, 15));
  // Four different values, so that an accessor returning the wrong field shows up.
  R r(1, 2, 3, 4);
  EXPECT_EQ(r.StartArticle(), 1u);
  EXPECT_EQ(r.StartOffset(), 2u);
  EXPECT_EQ(r.EndArticle(), 3u);
  EXPECT_EQ(r.EndOffset(), 4u);
  r.Assign(span);
  EXPECT_EQ(r, span);
  r.Clear();
  EXPECT_EQ(r, R());

  // The key order: start article, start offset, end article, end offset,
  // all unsigned.
  const std::set<R> sorted{R(2, 0, 2, 1), R(1, 5, 1, 9), R(1, 5, 1, 6), R(0x80000000, 0, 0x80000000, 0),
                           R(1, 4, 9, 9), R(1, 5, 2, 0)};
  // (1, 5, 2, 0) follows (1, 5, 1, 9) because the end article outweighs the end offset. Article
  // 0x80000000 comes last; a signed comparison would put it first.
  const std::vector<R> expected{R(1, 4, 9, 9), R(1, 5, 1, 6), R(1, 5, 1, 9), R(1, 5, 2, 0), R(2, 0, 2, 1),
                                R(0x80000000, 0, 0x80000000, 0)};
  EXPECT_EQ(std::vector<R>(sorted.begin(), sorted.end()), expected);
}

}  // namespace
