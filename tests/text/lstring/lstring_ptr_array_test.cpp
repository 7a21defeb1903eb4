#include "text/lstring/lstring_ptr_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "text/lstring/lstring.h"

namespace {

// The leak checker of the sanitized build tells whether the strings were freed.
TEST(LStringPtrArray, DeleteRangeFreesAndRemoves) {
  CLStringPtrArray array;
  for (const char16_t* text : {u"a", u"b", u"c", u"d"}) array.SetAtGrow(array.GetSize(), new CLString(text));
  CLString* last = array[3];
  array.DeleteRange(1, 2);
  ASSERT_EQ(2, array.GetSize());
  EXPECT_EQ(last, array[1]);
  array.DeleteRange(0, 0);
  EXPECT_EQ(2, array.GetSize());
  array.DeleteAll();
  EXPECT_EQ(0, array.GetSize());
  EXPECT_EQ(MFCObjectType::PtrArray, array.GetObjectType());
}

TEST(LStringPtrArray, RangesOutsideTheArrayDeleteNothing) {
  CLStringPtrArray array;
  for (const char16_t* text : {u"a", u"b"}) array.SetAtGrow(array.GetSize(), new CLString(text));
  EXPECT_THROW(array.DeleteRange(1, 2), std::out_of_range);
  EXPECT_THROW(array.DeleteRange(-1, 1), std::out_of_range);
  EXPECT_THROW(array.DeleteRange(0, -1), std::out_of_range);
  ASSERT_EQ(2, array.GetSize());
  EXPECT_NE(nullptr, array[0]);
  EXPECT_NE(nullptr, array[1]);
  array.DeleteAll();
}

// The owning array frees its strings with itself; the leak checker would
// report any left behind.
TEST(LStringPtrArray, OwningArrayDeletesItsStrings) {
  auto array = std::make_unique<CLStringPtrArray2>();
  for (const char16_t* text : {u"a", u"b", u"c"}) array->SetAtGrow(array->GetSize(), new CLString(text));
  EXPECT_EQ(MFCObjectType::PtrArray, array->GetObjectType());
  array.reset();
}

}  // namespace
