/*
 * Checks how the two hit arrays keep size and capacity apart: SetSize changes the size and
 * enlarges the buffer when it is too small, and FreeExtra cuts the buffer back to the size. The
 * growth step given to SetSize stays with the array for later calls, so the expected capacities
 * depend on the order of the calls. Hits are written through ElementAt and compared again after
 * the buffer has changed, or after a call that threw.
 */
#include "search/textquery/search_hit_array.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace KardoRes {
namespace {

TEST(SearchHitArray, TypeCodes) {
  EXPECT_EQ(MFCObjectType::SearchHitArray, CSearchHitArray().GetObjectType());
  EXPECT_EQ(MFCObjectType::BibleSearchHitArray, CBibleSearchHitArray().GetObjectType());
}

// Each step: SetSize(size, growBy) on the array as the earlier steps left
// it, then the size and capacity expected.
TEST(SearchHitArray, SetSizeGrowsByTheStepOrToTheSize) {
  struct Step {
    int32_t size;
    int32_t growBy;
    int32_t expectSize;
    // Growth adds the step to the old capacity, so 5 with step 2048 becomes 2053. With step 3 a
    // capacity of 2 would reach 5, too little for 10, so 10 is taken.
    int32_t expectCapacity;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"empty array allocates exactly, then grows by the step", {{5, -1, 5, 5}, {6, 2048, 6, 2053}}},
      {"grow step 0 allocates exactly the new size", {{4, 0, 4, 4}, {5, -1, 5, 5}, {9, -1, 9, 9}}},
      {"a step smaller than the need takes the new size", {{2, 3, 2, 2}, {10, -1, 10, 10}}},
      {"a capacity large enough stays", {{10, -1, 10, 10}, {3, -1, 3, 10}, {8, -1, 8, 10}}},
      {"size 0 frees the buffer", {{7, 16, 7, 7}, {0, -1, 0, 0}, {1, -1, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchHitArray array;
    for (const Step& step : c.steps) {
      array.SetSize(step.size, step.growBy);
      EXPECT_EQ(step.expectSize, array.GetSize());
      EXPECT_EQ(step.expectCapacity, array.GetCapacity());
    }
  }
}

TEST(SearchHitArray, GrowingKeepsTheHits) {
  CBibleSearchHitArray array;
  array.SetSize(3, 2048);
  for (int32_t i = 0; i < 3; ++i) array.ElementAt(i) = {SearchWordHit{i, i * 10, 4}, refs::CRef(static_cast<refs::RefNumber>(100 + i))};
  array.SetSize(4);
  // This call names no step, yet the 2048 given before still applies: 3 + 2048 = 2051.
  EXPECT_EQ(2051, array.GetCapacity());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ((SearchWordHit{i, i * 10, 4}), array.ElementAt(i).hit);
    EXPECT_EQ(100 + i, array.ElementAt(i).Verse());
  }
}

TEST(SearchHitArray, FreeExtraTrimsToTheSize) {
  CSearchHitArray array;
  array.SetSize(2048, 2048);
  array.SetSize(3);
  for (int32_t i = 0; i < 3; ++i) array.ElementAt(i) = {7, i, 1};
  array.FreeExtra();
  EXPECT_EQ(3, array.GetCapacity());
  ASSERT_EQ(3, array.GetSize());
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ((SearchWordHit{7, i, 1}), array.ElementAt(i));

  array.SetSize(0);
  // Trimming an array that has already given up its buffer must leave size and capacity at 0.
  array.FreeExtra();
  EXPECT_EQ(0, array.GetCapacity());
  EXPECT_EQ(0, array.GetSize());
}

TEST(SearchHitArray, NegativeSizeThrowsAndKeepsTheHits) {
  CSearchHitArray array;
  array.SetSize(2);
  array.ElementAt(1) = {1, 2, 3};
  EXPECT_THROW(array.SetSize(-1), std::out_of_range);
  ASSERT_EQ(2, array.GetSize());
  EXPECT_EQ((SearchWordHit{1, 2, 3}), array.ElementAt(1));
}

}  // namespace
}  // namespace KardoRes
