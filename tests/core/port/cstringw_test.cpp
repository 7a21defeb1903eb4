/*
 * Pins QelUtil::CStringW, a UTF-16 string whose positions and lengths are signed ints. Mid, Left,
 * Right, Insert and Delete clamp bad arguments, whereas GetAt and SetAt throw. Insert and Delete
 * return the new length, Replace the number of replacements, and the finds a position or -1. Null
 * pointers and 0 units act as empty text when building or appending.
 */
#include "core/port/cstringw.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using QelUtil::CStringW;

namespace {

// Copies by length and not up to a NUL, so a wrong length shows up as a difference.
std::u16string Text(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

TEST(CStringW, Trimming) {
  struct Case {
    const char16_t* text;
    bool left;
    const char16_t* set;  // null: the default white space
    const char16_t* expected;
  } const cases[] = {
      {u"   ", false, nullptr, u""},    {u"a  ", false, nullptr, u"a"},  {u" ", false, nullptr, u""},
      {u"  a ", true, nullptr, u"a "},  {u"\t\r\n x", true, nullptr, u"x"},
      {u"xxaxx", true, u"x", u"axx"},   {u"xxaxx", false, u"x", u"xxa"}, {u"abc", true, u"", u"abc"},
      {u"", false, u"x", u""},
  };
  for (const Case& c : cases) {
    CStringW s(c.text);
    // A null set in the table selects the call without an argument. Passing null to the trim
    // itself is another case, checked after the loop: it trims nothing.
    if (c.set == nullptr) {
      c.left ? s.TrimLeft() : s.TrimRight();
    } else {
      c.left ? s.TrimLeft(c.set) : s.TrimRight(c.set);
    }
    EXPECT_EQ(Text(s), c.expected) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  CStringW unchanged(u" a ");
  unchanged.TrimLeft(nullptr);
  EXPECT_EQ(Text(unchanged), u" a ");
}

// Bad arguments shorten the result and don't throw, unlike CString::Mid: a start of 9 or a
// negative count gives an empty text, and a start of -1 counts as 0.
TEST(CStringW, Extraction) {
  const CStringW hello(u"hello");
  struct Case {
    CStringW result;
    const char16_t* expected;
  } const cases[] = {
      {hello.Mid(2, 100), u"llo"}, {hello.Mid(9, 2), u""},    {hello.Mid(-1, 2), u"he"}, {hello.Mid(1, -3), u""},
      {hello.Mid(3), u"lo"},       {hello.Left(-1), u""},     {hello.Left(2), u"he"},    {hello.Right(10), u"hello"},
      {hello.Right(2), u"lo"},     {hello.Right(-2), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.result), c.expected);
}

// Takes the longest run at the front made of units in the set, so "a12" gives nothing although
// digits follow.
TEST(CStringW, Spans) {
  const char16_t* digits = u"0123456789";
  EXPECT_EQ(Text(CStringW(u"12a3").SpanIncluding(digits)), u"12");
  EXPECT_EQ(Text(CStringW(u"123").SpanIncluding(digits)), u"123");
  EXPECT_EQ(Text(CStringW(u"a12").SpanIncluding(digits)), u"");
  EXPECT_EQ(Text(CStringW(u"").SpanIncluding(digits)), u"");
}

TEST(CStringW, Finds) {
  const CStringW banana(u"banana");
  EXPECT_EQ(banana.Find(u'a'), 1);
  EXPECT_EQ(banana.Find(u'a', 2), 3);
  EXPECT_EQ(banana.Find(u'a', -5), 1);
  EXPECT_EQ(banana.Find(u'z'), -1);
  // Searching for a 0 unit finds the terminator, whose position is the length.
  EXPECT_EQ(banana.Find(char16_t{0}), 6);
  EXPECT_EQ(banana.Find(u"na"), 2);
  EXPECT_EQ(banana.Find(u"na", 3), 4);
  // 7 is past the length of 6; a start of 6 is still inside but has nothing left to match.
  EXPECT_EQ(banana.Find(u"na", 7), -1);
  EXPECT_EQ(banana.Find(u"x", 6), -1);
  EXPECT_EQ(banana.FindOneOf(u"xn"), 2);
  EXPECT_EQ(banana.FindOneOf(u"xyz"), -1);
  EXPECT_EQ(banana.FindOneOf(nullptr), -1);
  EXPECT_EQ(banana.ReverseFind(u'b'), 0);
  EXPECT_EQ(banana.ReverseFind(u'n'), 4);
  EXPECT_EQ(banana.ReverseFind(u'q'), -1);
  EXPECT_EQ(CStringW().ReverseFind(u'q'), -1);
}

TEST(CStringW, InsertDeleteReplace) {
  CStringW ab(u"ab");
  EXPECT_EQ(ab.Insert(99, u"x"), 3);
  EXPECT_EQ(Text(ab), u"abx");
  ab = u"ab";
  EXPECT_EQ(ab.Insert(-5, u"x"), 3);
  EXPECT_EQ(Text(ab), u"xab");
  EXPECT_EQ(ab.Insert(1, u"--"), 5);
  EXPECT_EQ(Text(ab), u"x--ab");

  CStringW hello(u"hello");
  EXPECT_EQ(hello.Delete(1, 2), 3);
  EXPECT_EQ(Text(hello), u"hlo");
  hello = u"hello";
  EXPECT_EQ(hello.Delete(3, 10), 3);
  EXPECT_EQ(Text(hello), u"hel");
  // The start becomes 0 and the count stays 1, so "h" goes.
  EXPECT_EQ(hello.Delete(-2, 1), 2);
  EXPECT_EQ(Text(hello), u"el");
  // A negative count deletes nothing, and the unchanged length comes back.
  EXPECT_EQ(hello.Delete(0, -1), 2);

  // Replaced text is not searched again, so "xyx" with "x" to "xx" ends at "xxyxx". A null or
  // empty search text replaces nothing, and a null replacement removes what was found.
  struct Case {
    const char16_t* text;
    const char16_t* old;
    const char16_t* replacement;
    int count;
    const char16_t* expected;
  } const cases[] = {
      {u"aaaa", u"aa", u"a", 2, u"aa"},    {u"aa", u"a", u"aa", 2, u"aaaa"},     {u"abc", u"", u"x", 0, u"abc"},
      {u"abc", nullptr, u"x", 0, u"abc"},  {u"a-b-c", u"-", nullptr, 2, u"abc"}, {u"xyx", u"x", u"xx", 2, u"xxyxx"},
      {u"abc", u"abcd", u"", 0, u"abc"},
  };
  for (const Case& c : cases) {
    CStringW s(c.text);
    EXPECT_EQ(s.Replace(c.old, c.replacement), c.count);
    EXPECT_EQ(Text(s), c.expected);
  }
}

TEST(CStringW, Format) {
  CStringW s;
  s.Format(u"%s=%d%%", u"n", -12);
  EXPECT_EQ(Text(s), u"n=-12%");
  s.Format(u"%x%d", 7);  // %x adds nothing and takes no argument
  EXPECT_EQ(Text(s), u"7");
  // INT_MIN has no positive counterpart in an int, so negating it before writing the digits would
  // overflow.
  s.Format(u"%d", INT_MIN);
  EXPECT_EQ(Text(s), u"-2147483648");
  s.Format(u"[%c%c%i]", int{u'\u00e9'}, 0, 2147483647);
  EXPECT_EQ(Text(s), u"[\u00e92147483647]");
  s.Format(u"%s|%s", static_cast<const char16_t*>(nullptr), u"x");
  EXPECT_EQ(Text(s), u"|x");
  s.Format(u"50%");  // a trailing % ends the text
  EXPECT_EQ(Text(s), u"50");
}

TEST(CStringW, CaseMappingIgnoresTheCLibraryLocale) {
  // The process runs in the "C" locale, where the C library maps only ASCII.
  CStringW s(u"Éléphant ΣΟΦΙΑ straße");
  s.MakeUpper();
  EXPECT_EQ(Text(s), u"ÉLÉPHANT ΣΟΦΙΑ STRAßE");  // one unit per unit: ß has no single capital
  s.MakeLower();
  EXPECT_EQ(Text(s), u"éléphant σοφια straße");
  // A surrogate pair is mapped as one letter here, where Policy::Lower leaves it alone.
  CStringW upper(u"élan \U00010428");
  upper.MakeUpper();
  EXPECT_EQ(Text(upper), u"ÉLAN \U00010400");
  upper.MakeLower();
  EXPECT_EQ(Text(upper), u"élan \U00010428");
  // A surrogate without its partner is kept as it is, and the letters around it are still mapped.
  CStringW lone(u"a\xD800" u"b");
  lone.MakeUpper();
  EXPECT_EQ(Text(lone), u"A\xD800" u"B");
}

TEST(CStringW, ConstructionAndAppending) {
  EXPECT_EQ(Text(CStringW(static_cast<const char16_t*>(nullptr))), u"");
  EXPECT_EQ(Text(CStringW(u"abcdef", 3)), u"abc");
  EXPECT_EQ(Text(CStringW(u'z', 3)), u"zzz");
  EXPECT_EQ(Text(CStringW(char16_t{0}, 3)), u"");
  // 0xE9 as a signed byte is -23, which becomes 0xFFE9 in 16 bits; plain ASCII is not affected.
  EXPECT_EQ(Text(CStringW("A\xe9")), u"A\xFFE9");  // bytes widened as signed values

  CStringW s(u"a");
  s += CStringW(u"b");
  s += u"c";
  s += static_cast<const char16_t*>(nullptr);
  s += u'd';
  s += char16_t{0};
  EXPECT_EQ(Text(s), u"abcd");
  EXPECT_EQ(Text(s + u"e"), u"abcde");
  EXPECT_EQ(Text(s + u'e'), u"abcde");
  EXPECT_EQ(Text(s + CStringW(u"ef")), u"abcdef");
  s = u'x';
  EXPECT_EQ(Text(s), u"x");
  s = char16_t{0};
  EXPECT_TRUE(s.IsEmpty());
  s = "ascii";
  EXPECT_EQ(Text(s), u"ascii");
  // Assigning through a reference makes this a self-assignment, which must not lose the text.
  const CStringW& same = s;
  s = same;
  EXPECT_EQ(Text(s), u"ascii");
  EXPECT_TRUE(s == CStringW(u"ascii"));
  EXPECT_TRUE(s == u"ascii");
  EXPECT_FALSE(s == u"asci");
}

TEST(CStringW, IndexedAccessIsChecked) {
  CStringW s(u"abc");
  s.SetAt(1, u'X');
  EXPECT_EQ(Text(s), u"aXc");
  // Reading at the length gives the 0 terminator, but SetAt refuses that position.
  EXPECT_EQ(s.GetAt(3), 0);
  EXPECT_THROW(s.GetAt(4), std::out_of_range);
  EXPECT_THROW(s.SetAt(3, u'x'), std::out_of_range);
  EXPECT_THROW(s.SetAt(-1, u'x'), std::out_of_range);
}

}  // namespace
