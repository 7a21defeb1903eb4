/*
 * Pins down how XmlString tells null from empty, when it owns its characters, and what joining and
 * trimming return. Ownership shows in the pointer from chars(): copies of a borrowed string share
 * the caller's text, while copies of an owned string get their own.
 */
#include <gtest/gtest.h>

#include "core/xml/xml_string.h"

namespace {

using XmlDom::XmlString;

TEST(XmlStringTest, NullEqualsOnlyNullText) {
  XmlString null;
  EXPECT_TRUE(null.IsNull());
  // True is -1 here and not 1, so callers should compare the result with zero.
  EXPECT_EQ(null.IsNullBool(), -1);
  EXPECT_TRUE(null.IsEmpty());
  EXPECT_TRUE(null == static_cast<const XmlDom::XChar*>(nullptr));
  EXPECT_FALSE(null == "");
  EXPECT_TRUE(null != "");
  XmlString empty("");
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(empty.IsNullBool(), 0);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty == null);
  EXPECT_TRUE(XmlString() == XmlString());
}

TEST(XmlStringTest, CopiesOwnedTextAndSharesBorrowedText) {
  const char text[] = "abc";
  XmlString borrowed(text);
  XmlString borrowedCopy(borrowed);
  EXPECT_EQ(borrowedCopy.chars(), text);
  EXPECT_FALSE(borrowedCopy.IsOwned());

  XmlString owned = XmlString::Copy(text);
  EXPECT_NE(owned.chars(), text);
  XmlString ownedCopy(owned);
  EXPECT_TRUE(ownedCopy.IsOwned());
  EXPECT_NE(ownedCopy.chars(), owned.chars());
  EXPECT_EQ(ownedCopy, owned);
  ownedCopy = borrowed;  // frees the owned copy
  EXPECT_EQ(ownedCopy.chars(), text);
}

TEST(XmlStringTest, ConcatenationOwnsItsText) {
  XmlString a("ab");
  XmlString sum = a + XmlString("cd");
  EXPECT_EQ(sum, "abcd");
  EXPECT_TRUE(sum.IsOwned());
  a += "x";
  EXPECT_TRUE(a.IsOwned());
  // Appending a string to itself works only if the old text stays readable until the joined text
  // is built.
  a += a;
  EXPECT_EQ(a, "abxabx");
  XmlString null;
  null += "z";
  EXPECT_EQ(null, "z");
}

// XML blanks are space, tab, carriage return and line feed, so the vertical tab and form feed
// survive.
TEST(XmlStringTest, TrimCutsXmlBlanksOnly) {
  struct Case {
    const char* text;
    const char* trimmed;  // null: a null result
  } cases[] = {
      {" \t\r\nabc \n", "abc"}, {"a b", "a b"}, {" \t\n\r", nullptr}, {"", nullptr}, {"\vx\f", "\vx\f"},
  };
  for (const Case& c : cases) {
    XmlString trimmed = XmlString(c.text).Trim();
    if (c.trimmed == nullptr) {
      EXPECT_TRUE(trimmed.IsNull()) << c.text;
    } else {
      EXPECT_EQ(trimmed, c.trimmed) << c.text;
    }
  }
  EXPECT_TRUE(XmlString().Trim().IsNull());
}

}  // namespace
