// The typed array instances: capacity rule, freeing extra storage, and the
// string instance's treatment of its elements.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/collections/array.h"
#include "core/port/string_arrays.h"

namespace {

TEST(ArrayInstances, TypeCodes) {
  EXPECT_EQ(static_cast<int>(CWordArray().GetObjectType()), 33);
  EXPECT_EQ(static_cast<int>(CDWordArray().GetObjectType()), 47);
  EXPECT_EQ(static_cast<int>(CPtrArray().GetObjectType()), 49);
  EXPECT_EQ(static_cast<int>(CStringArray().GetObjectType()), 50);
}

TEST(ArrayInstances, CapacityGrowth) {
  struct Growth {
    int32_t capacity;  // also the size before growing
    int32_t growBy;
    int32_t newSize;
    int32_t expected;
  } cases[] = {
      {7, 0, 8, 11},            // step 7 / 8 = 0, raised to 4
      {100, 0, 101, 112},       // step 12
      {16000, 0, 16001, 17024}, // step 2000, lowered to 1024
      {10, 2, 11, 12},          // the caller's step
      {10, 2, 20, 20},          // a jump past the step takes the new size
  };
  for (const Growth& c : cases) {
    CWordArray array;
    array.SetSize(c.capacity, c.growBy);
    ASSERT_EQ(array.GetCapacity(), c.capacity);  // the first allocation is exact
    array.SetSize(c.newSize);
    EXPECT_EQ(array.GetCapacity(), c.expected) << c.capacity << " -> " << c.newSize;
    EXPECT_EQ(array.GetSize(), c.newSize);
    EXPECT_EQ(array.GetAt(c.newSize - 1), 0);  // new elements are 0
  }
}

TEST(ArrayInstances, FreeExtraCutsTheCapacityToTheSize) {
  CDWordArray array;
  array.SetSize(20);
  for (int32_t i = 0; i < 20; ++i) array.SetAt(i, static_cast<uint32_t>(i * 3));
  array.SetSize(3);
  EXPECT_EQ(array.GetCapacity(), 20);  // shrinking keeps the buffer
  array.FreeExtra();
  EXPECT_EQ(array.GetCapacity(), 3);
  EXPECT_EQ(array.GetAt(2), 6u);
  array.FreeExtra();  // nothing extra
  EXPECT_EQ(array.GetCapacity(), 3);

  array.SetSize(0, 7);  // the step is recorded even though the buffer goes
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_EQ(array.GetGrowBy(), 7);

  CPtrArray empty;
  empty.SetSize(5);
  empty.RemoveAt(0, 5);  // size 0, buffer kept
  EXPECT_EQ(empty.GetCapacity(), 5);
  empty.FreeExtra();
  EXPECT_EQ(empty.GetCapacity(), 0);
}

TEST(ArrayInstances, PointerInsertPastTheEndFillsTheGapWithNull) {
  CPtrArray array;
  int a = 0, b = 0, c = 0;
  array.SetAtGrow(0, &a);
  array.SetAtGrow(1, &b);
  array.InsertAt(5, &c);
  ASSERT_EQ(array.GetSize(), 6);
  EXPECT_EQ(array.GetAt(1), &b);
  for (int32_t i = 2; i < 5; ++i) EXPECT_EQ(array.GetAt(i), nullptr) << i;
  EXPECT_EQ(array.GetAt(5), &c);

  const int32_t capacity = array.GetCapacity();
  array.RemoveAt(4, 2);  // the last elements: only the size drops
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array.GetCapacity(), capacity);
  EXPECT_EQ(array.GetAt(1), &b);
}

TEST(ArrayInstances, StringArrayKeepsItsStringsThroughGrowthAndFreeExtra) {
  CStringArray array;
  const std::string longText(100, 'x');  // kept on the heap, not inside the string
  array.SetSize(2);
  array.SetAt(0, CString("short"));
  array.SetAt(1, CString(longText.c_str()));
  array.SetSize(40);  // moves the strings into a new buffer
  EXPECT_STREQ(array.GetAt(0), "short");
  EXPECT_STREQ(array.GetAt(1), longText.c_str());
  EXPECT_STREQ(array.GetAt(39), "");
  array.SetSize(2);  // the cut strings are destroyed (the leak check sees it)
  array.FreeExtra();
  EXPECT_EQ(array.GetCapacity(), 2);
  EXPECT_STREQ(array.GetAt(1), longText.c_str());
}

}  // namespace
