/*
 * Checks who frees the strings held by two pointer arrays. CMLStringPtrArray leaves them alone
 * unless DeleteRange or DeleteAll is called, while CMLStringPtrArray2 deletes them when it is
 * destroyed itself.
 */
#include "text/mlstring/mlstring_ptr_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "text/mlstring/mlstring.h"

namespace {

// Counts the strings destroyed, to tell who freed what.
struct CountedMLString : CMLString {
  // The counter is held by reference and written in the destructor, so it must be declared before
  // whatever owns the string.
  explicit CountedMLString(int& destroyed) : destroyed_(destroyed) {}
  ~CountedMLString() override { ++destroyed_; }
  int& destroyed_;
};

TEST(MLStringPtrArray, PlainArrayLeavesItsStringsAlone) {
  int destroyed = 0;
  CountedMLString kept(destroyed);
  {
    CMLStringPtrArray array;
    array.SetAtGrow(0, &kept);
    EXPECT_EQ(MFCObjectType::ObArray, array.GetObjectType());
  }
  EXPECT_EQ(0, destroyed);
}

TEST(MLStringPtrArray, DeleteRangeFreesOnlyThatRange) {
  int destroyed = 0;
  CMLStringPtrArray array;
  for (int i = 0; i < 4; ++i) array.SetAtGrow(i, new CountedMLString(destroyed));
  CMLString* last = array[3];
  array.DeleteRange(1, 2);
  EXPECT_EQ(2, destroyed);
  ASSERT_EQ(2, array.GetSize());
  EXPECT_EQ(last, array[1]);
  // Only two strings are left, so the same range now runs past the end; it has to throw before it
  // frees anything.
  EXPECT_THROW(array.DeleteRange(1, 2), std::out_of_range);
  EXPECT_EQ(2, destroyed);
  array.DeleteAll();
  EXPECT_EQ(4, destroyed);
}

// The owning array frees its strings with itself.
TEST(MLStringPtrArray, OwningArrayDeletesItsStrings) {
  int destroyed = 0;
  auto array = std::make_unique<CMLStringPtrArray2>();
  for (int i = 0; i < 3; ++i) array->SetAtGrow(i, new CountedMLString(destroyed));
  EXPECT_EQ(MFCObjectType::ObArray, array->GetObjectType());
  array.reset();
  EXPECT_EQ(3, destroyed);
}

}  // namespace
