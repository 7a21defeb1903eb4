/*
 * Checks how ranges, held as location and length, follow an edit given as position, units removed
 * and units inserted.
 */
#include "core/unicode/edit_ranges.h"

#include <gtest/gtest.h>

#include <cstdint>

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

TEST(EditRanges, ReplacingTwoUnitsByFive) {
  struct Case {
    std::pair<int32_t, int32_t> before, after;
    const char* what;
  } cases[] = {
      {{10, 4}, {13, 4}, "after the edit: moves"},
      {{5, 2}, {8, 2}, "right after the removed units: moves"},
      {{4, 4}, {8, 3}, "begins inside, reaches past: cut"},
      {{4, 1}, {3, 0}, "inside the removed units: collapses"},
      {{0, 3}, {0, 3}, "ends at the edit: unchanged"},
      {{1, 3}, {1, 2}, "ends inside: shortened"},
      {{0, 10}, {0, 13}, "contains the edit: grows"},
      {{3, 2}, {3, 5}, "exactly the removed units: grows"},
      {{-1, 7}, {-1, 7}, "no range: unchanged"},
  };
  for (const Case& c : cases) {
    Ranges ranges{c.before};
    // At 3, two units give way to five, so what lies behind moves by 3: {4, 4} loses unit 4 and
    // starts after the new text, at 8.
    AdjustRangesForEdit(ranges, 3, 2, 5);
    EXPECT_EQ(c.after, ranges[0]) << c.what;
  }
}

TEST(EditRanges, ShiftByTailOffset) {
  Ranges ranges{{0, 2}, {5, 0}, {-1, 0}};
  // Position -1 lies before both real ranges, so the edit becomes a plain shift by 7.
  AdjustRangesForEdit(ranges, -1, 0, 7);
  EXPECT_EQ((Ranges{{7, 2}, {12, 0}, {-1, 0}}), ranges);
}

TEST(EditRanges, ExtremeValuesDoNotOverflow) {
  // Location plus length passes 32 bits here.
  Ranges ranges{{INT32_MAX - 1, INT32_MAX}, {1, INT32_MAX}};
  AdjustRangesForEdit(ranges, 0, INT32_MAX, 0);  // runs under the sanitizer
  EXPECT_EQ(2u, ranges.size());
}
