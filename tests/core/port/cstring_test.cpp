/*
 * Pins CString, a byte string holding UTF-8 that also converts to std::string. Negative positions
 * count as 0 in Find, Mid and Delete, while Mid and GetAt throw for positions past the length.
 * Null pointers act as empty text when constructing, assigning and appending. A caller that writes
 * into a buffer from GetBuffer has to call ReleaseBuffer afterwards, which sets the length again.
 */
#include "core/port/cstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Reduces a comparison to -1, 0 or 1, since the tests fix its sign and not its size.
int Sign(int v) { return (v > 0) - (v < 0); }

// The comparison ends with the shorter text, so "" equals anything. A result of 0 therefore
// doesn't mean that the texts are the same.
TEST(CString, CompareNoCaseTreatsAPrefixAsEqual) {
  struct Case {
    const char* mine;
    const char* other;
    int sign;
  } const cases[] = {
      {"Genesis", "gen", 0}, {"Gen", "genesis", 0}, {"abc", "abd", -1}, {"b", "A", 1},
      {"", "anything", 0},   {"ÉXODE", "éx", 0},    {"éa", "éb", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CString(c.mine).CompareNoCase(c.other)), c.sign) << c.mine << " / " << c.other;
  }
}

TEST(CString, DeleteRemoveAndTrim) {
  CString s("abcdef");
  // Delete returns the new length. The start -3 becomes 0 and the count stays 2, so "ab" goes.
  EXPECT_EQ(s.Delete(-3, 2), 4);
  EXPECT_EQ(s, "cdef");
  s = "abcdef";
  EXPECT_EQ(s.Delete(10, 2), 6);
  EXPECT_EQ(s.Delete(4, 100), 4);
  EXPECT_EQ(s, "abcd");
  EXPECT_EQ(s.Delete(1, 0), 4);

  CString banana("banana");
  // Remove returns how many characters it took out, not the new length.
  EXPECT_EQ(banana.Remove('a'), 3);
  EXPECT_EQ(banana, "bnn");

  CString spaces("   ");
  spaces.TrimRight(" ");
  EXPECT_TRUE(spaces.IsEmpty());
  CString words("x x y");
  // The argument is a set of characters, not a prefix, so "x x " goes in any mix.
  words.TrimLeft(" x");
  EXPECT_EQ(words, "y");
  CString tail("y..");
  tail.TrimRight(".");
  EXPECT_EQ(tail, "y");
}

TEST(CString, FindsAndExtraction) {
  const CString s("hello world");
  EXPECT_EQ(s.Find('o'), 4);
  EXPECT_EQ(s.Find('o', 5), 7);
  EXPECT_EQ(s.Find('o', -4), 4);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.ReverseFind('o'), 7);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  EXPECT_EQ(s.Mid(6), "world");
  EXPECT_EQ(s.Mid(6, 100), "world");
  EXPECT_EQ(s.Mid(-2, 5), "hello");
  EXPECT_EQ(s.Left(5), "hello");
  EXPECT_EQ(s.Left(50), "hello world");
  // A start equal to the length is valid and gives an empty text; one further throws.
  EXPECT_EQ(s.Mid(11), "");
  EXPECT_THROW(s.Mid(12), std::out_of_range);
  EXPECT_THROW(s.Left(3).Mid(4, 1), std::out_of_range);
  EXPECT_EQ(s.GetAt(11), '\0');
  EXPECT_THROW(s.GetAt(12), std::out_of_range);
  EXPECT_THROW(s.GetAt(-1), std::out_of_range);
}

TEST(CString, Format) {
  CString s("old");
  EXPECT_TRUE(s.Format("%d", 0));
  EXPECT_EQ(s, "0");
  EXPECT_TRUE(s.Format("%s=%05.1f|%x", "pi", 3.14159, 255u));
  EXPECT_EQ(s, "pi=003.1|ff");
  // Format answers false when the result is empty, yet the string is still overwritten.
  EXPECT_FALSE(s.Format("%s", ""));
  EXPECT_TRUE(s.IsEmpty());
  const std::string big(5000, 'q');
  EXPECT_TRUE(s.Format("<%s>", big.c_str()));
  EXPECT_EQ(s.GetLength(), 5002);
}

TEST(CString, BuffersCallersFill) {
  CString s("seed");
  char* buffer = s.GetBuffer(16);
  ASSERT_NE(buffer, nullptr);
  std::memcpy(buffer, "run text", 9);  // with its NUL
  // Without an argument the length runs up to the first 0 byte, so the NUL copied above is needed.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "run text");
  EXPECT_EQ(s.GetLength(), 8);

  CString fixed;
  char* bytes = fixed.GetBufferSetLength(8);
  std::memcpy(bytes, "ab", 3);
  fixed.ReleaseBuffer(8);  // an explicit length is kept, 0 bytes included
  EXPECT_EQ(fixed.GetLength(), 8);
  fixed.ReleaseBuffer();  // -1: up to the first 0 byte
  EXPECT_EQ(fixed.GetLength(), 2);

  CString longer("a longer text");
  longer.GetBuffer(4);  // never shrinks the text
  longer.ReleaseBuffer();
  EXPECT_EQ(longer, "a longer text");
}

TEST(CString, LoadStringAnswersFalse) {
  CString s("kept");
  EXPECT_FALSE(s.LoadString(42));
  EXPECT_EQ(s, "kept");
}

TEST(CString, SixteenBitTextBecomesUtf8WhateverTheLocale) {
  EXPECT_EQ(CString(u"caf\u00e9"), "caf\xc3\xa9");
  EXPECT_EQ(CString(u"\U0001F600"), "\xf0\x9f\x98\x80");
  EXPECT_EQ(CString(static_cast<const char16_t*>(nullptr)), "");
  CString s("x");
  s = u"\u00e9\u20ac";
  EXPECT_EQ(s, "\xc3\xa9\xe2\x82\xac");
  s = static_cast<const char16_t*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, MakeLowerMapsNonAsciiLetters) {
  CString s("ÉTÉ Genèse ABC");
  s.MakeLower();
  EXPECT_EQ(s, "été genèse abc");
  // The literal is split because "B" would otherwise be read as part of the hex escape.
  CString bad("A\xff" "B");  // an ill-formed byte survives
  bad.MakeLower();
  EXPECT_EQ(std::string(static_cast<const std::string&>(bad)), std::string("a\xff" "b"));
}

TEST(CString, AppendingAndAssigning) {
  CString s;
  s += "ab";
  // Appending null changes nothing, while assigning null below empties the string.
  s += static_cast<const char*>(nullptr);
  s += CString("cd");
  s.AppendChar('e');
  EXPECT_EQ(s, "abcde");
  s = s;
  EXPECT_EQ(s, "abcde");
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)).GetLength(), 0);
  // A write through the base reference is a write to the CString itself.
  std::string& bytes = s;
  bytes = "via std";
  EXPECT_EQ(s, "via std");
}

}  // namespace
