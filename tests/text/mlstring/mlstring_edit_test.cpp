#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"
#include "text/mlstring/mlstring.h"

namespace {

constexpr char16_t kStart = 1;
constexpr char16_t kEnd = 2;
constexpr char16_t kGreek = 1032;
constexpr char16_t kHebrew = 1037;

std::u16string EditedUnits(const CMLString& s) { return std::u16string(s.GetText().c_str(), s.GetText().size()); }

CMLString Make(const std::u16string& units) {
  CMLString s;
  s.ReadFromMemory(units.c_str(), static_cast<int>(units.size()), 0);
  return s;
}

TEST(MLStringEdit, CollapseSpaces) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"leading, inner and trailing", u"  a   b  ", u"a b"},
      {"single spaces stay", u"a b c", u"a b c"},
      {"only spaces", u"    ", u""},
      {"empty", u"", u""},
      {"no spaces", u"abc", u"abc"},
      {"other blanks are characters", u"a\t\t b", u"a\t\t b"},
      // Spaces inside a run count as spaces; the run start and its
      // identifier are written, so a space after them is no leading space.
      {"run inside text",
       {u'a', u' ', u' ', kStart, kGreek, u' ', u' ', u'b', kEnd, u' '},
       {u'a', u' ', kStart, kGreek, u' ', u'b', kEnd}},
      {"spaces before a run end", {kStart, kGreek, u'b', u' ', u' ', kEnd}, {kStart, kGreek, u'b', u' ', kEnd}},
      // Language 32 has a space for its identifier, which is kept.
      {"identifier that is a space",
       {u' ', kStart, u' ', u'x', u' ', u' ', kEnd, u' '},
       {kStart, u' ', u'x', u' ', kEnd}},
      {"run start at the end", {u'a', u' ', kStart}, {u'a', u' ', kStart}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString s = Make(c.text);
    s.CollapseSpaces();
    EXPECT_EQ(vestamar::test::readableText(c.expected.c_str()), vestamar::test::readableText(EditedUnits(s).c_str()));
    EXPECT_EQ(c.expected, EditedUnits(s));
  }
}

TEST(MLStringEdit, AppendCharWrapsOtherLanguagesInARun) {
  CMLString s;
  EXPECT_EQ(&s, &s.AppendChar(u'a', 1033));
  EXPECT_EQ(u"a", EditedUnits(s));
  s.AppendChar(0x03B1, kGreek);
  EXPECT_EQ((std::u16string{u'a', kStart, kGreek, 0x03B1, kEnd}), EditedUnits(s));
  s.AppendChar(u'b', 0);     // 0 stands for 1033
  s.AppendChar(0, kHebrew);  // a 0 character would end the text
  EXPECT_EQ((std::u16string{u'a', kStart, kGreek, 0x03B1, kEnd, u'b'}), EditedUnits(s));
  EXPECT_EQ(3, s.GetLength());
}

TEST(MLStringEdit, FoldFinalFormsOverTheWholeText) {
  // Greek final sigma, Hebrew final kaf and mem, inside and outside runs.
  CMLString s = Make({0x03C2, kStart, kHebrew, 0x05DA, 0x05DD, kEnd, u'x'});
  s.FoldFinalForms();
  EXPECT_EQ((std::u16string{0x03C3, kStart, kHebrew, 0x05DB, 0x05DE, kEnd, u'x'}), EditedUnits(s));
  CMLString empty;
  empty.FoldFinalForms();
  EXPECT_EQ(u"", EditedUnits(empty));
}

TEST(MLStringEdit, AssignmentAndReserveKeepTheUnits) {
  const CMLString source = Make({u'a', kStart, kGreek, 0x03B1, kEnd});
  CMLString copy;
  copy.Reserve(40);
  copy.AppendChar(u'z', 1033);
  copy = source;
  EXPECT_EQ(EditedUnits(source), EditedUnits(copy));
  copy.Reserve(-1);  // nothing to reserve
  copy.Empty();
  EXPECT_EQ(u"", EditedUnits(copy));
  EXPECT_EQ(5u, source.GetText().size());
}

}  // namespace
