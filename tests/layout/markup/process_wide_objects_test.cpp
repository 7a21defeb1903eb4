/*
 * Checks two objects that the whole process shares: the format at index 0 of the markup list,
 * which must be empty, and the one hot spot that hit tests hand out.
 */
#include <gtest/gtest.h>

#include "layout/hotspot/hot_spot.h"
#include "layout/format/markup_format.h"
#include "layout/runs/run.h"

namespace processwide {
namespace {

TEST(ProcessWideObjectsTest, MarkupIndexZeroIsTheEmptyFormat) {
  const MarkupFormat* none = GetMarkupFormatList().Get(0);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->IsEmpty());
}

TEST(ProcessWideObjectsTest, HotSpotLookupsShareOneObject) {
  CRun first;
  first.SetFlags(CRun::kLink);
  CRun second;
  second.SetFlags(CRun::kLink);
  CHotSpot* a = CRun::HitTest(&first, 1, 1, CRect{0, 0, 10, 10});
  CHotSpot* b = CRun::HitTest(&second, 5, 5, CRect{4, 4, 20, 20});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // The second hit has overwritten what the first returned, so a caller must read the run and
  // rectangle before the next hit test.
  EXPECT_EQ(a->GetRun(), &second);
  EXPECT_EQ(a->GetRect().right, 20);
}

}  // namespace
}  // namespace processwide
