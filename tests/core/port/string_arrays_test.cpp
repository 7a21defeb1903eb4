#include "core/port/string_arrays.h"

#include <gtest/gtest.h>

#include <string>

using QelUtil::CStringW;

namespace {

// Long enough texts that the strings keep their bytes on the heap, and short
// ones that g++ keeps inside the string object itself (where a byte copy of
// the object would leave a pointer into the old buffer).
std::string Label(int i) { return i % 3 == 0 ? "s" + std::to_string(i) : "a longer label number " + std::to_string(i); }

TEST(StringArrays, CStringArrayGrowsInsertsAndRemoves) {
  CStringArray array;
  const int n = 9100;
  for (int i = 0; i < n; ++i) array.SetAtGrow(i, CString(Label(i).c_str()));
  ASSERT_EQ(array.GetSize(), n);

  array.InsertAt(4500, CString("inserted"), 3);
  array.InsertAt(0, array.GetAt(0));  // an element of the array itself
  ASSERT_EQ(array.GetSize(), n + 4);
  EXPECT_STREQ(array.GetAt(0), Label(0).c_str());
  EXPECT_STREQ(array.GetAt(1), Label(0).c_str());
  EXPECT_STREQ(array.GetAt(4501), "inserted");
  EXPECT_STREQ(array.GetAt(4503), "inserted");
  EXPECT_STREQ(array.GetAt(4504), Label(4500).c_str());

  array.RemoveAt(4501, 3);
  array.RemoveAt(0);
  ASSERT_EQ(array.GetSize(), n);
  for (int i = 0; i < n; ++i) ASSERT_EQ(array.GetAt(i), Label(i).c_str()) << i;
  array.SetSize(10);
  EXPECT_STREQ(array.GetAt(9), Label(9).c_str());
  EXPECT_EQ(static_cast<int>(array.GetObjectType()), 50);
}

TEST(StringArrays, CStringWArrayGrowsInsertsAndRemoves) {
  CStringWArray array;
  const int n = 9050;
  auto label = [](int i) {
    const std::string s = Label(i);
    return std::u16string(s.begin(), s.end());
  };
  for (int i = 0; i < n; ++i) array.SetAtGrow(i, CStringW(label(i).c_str()));
  array.InsertAt(n / 2, CStringW(u"middle"), 2);
  array.InsertAt(n + 10, CStringW(u"past the end"));  // default-constructed gap
  ASSERT_EQ(array.GetSize(), n + 11);
  EXPECT_TRUE(array.GetAt(n + 5).IsEmpty());
  EXPECT_TRUE(array.GetAt(n / 2) == u"middle");
  array.RemoveAt(n + 2, 9);
  array.RemoveAt(n / 2, 2);
  ASSERT_EQ(array.GetSize(), n);
  for (int i = 0; i < n; ++i) ASSERT_TRUE(array.GetAt(i) == label(i).c_str()) << i;
  EXPECT_EQ(static_cast<int>(array.GetObjectType()), 29);
}

}  // namespace
