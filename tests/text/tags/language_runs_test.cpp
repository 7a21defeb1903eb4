/*
 * Tests text whose language runs are marked by control codes: a unit 1 and a language identifier
 * open a run, and a unit 2 closes the innermost one. The functions under test remove the codes,
 * look up the tag of an identifier, or rewrite the codes as plane-14 tags. Those in the detail
 * namespace take the lookup as an argument, so a fake table gives fixed answers here. Outputs
 * start as "old" to show that results replace earlier content.
 */
#include "text/tags/language_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char16_t kRunsStart = 1;
constexpr char16_t kRunsEnd = 2;
constexpr char16_t kRunsGreek = 0x0408;
constexpr char16_t kRunsHebrew = 0x040D;
// An identifier the fake table does not know, for the cases where the lookup returns null.
constexpr char16_t kUntagged = 0x7777;

// The tags the tests know; 1698 stands for the identifier resources write
// as 1968.
const char* FakeTag(int id) {
  switch (id) {
    // This entry is needed even by cases without codes, because text that does not start with a
    // run is given this language.
    case 1033: return "en";
    case 0x0408: return "el";
    case 0x040D: return "he";
    case 1698: return "syc";
    // Ends in a byte above 0x7F, which shows how such a byte is widened.
    case 0x0101: return "x-\xE9";
    default: return nullptr;
  }
}

std::u16string Str(const unicode::ustring& s) { return std::u16string(s.c_str(), s.size()); }

// The plane-14 form of a tag: LANGUAGE TAG and the tag characters.
std::u16string Tag(const char* tag) {
  // Each ASCII character c becomes U+E0000 + c, which in UTF-16 is 0xDB40 and 0xDC00 + c: "e"
  // (0x65) gives 0xDB40 0xDC65.
  std::u16string out = u"\xDB40\xDC01";
  for (const char* c = tag; *c != 0; ++c) {
    out.push_back(0xDB40);
    out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(*c)));
  }
  return out;
}

// LANGUAGE TAG followed by CANCEL TAG, the form in which the conversion ends a run.
const std::u16string kRunsCancel = u"\xDB40\xDC01\xDB40\xDC7F";

TEST(LanguageRuns, StripLanguageCodes) {
  struct Case {
    const char* name;
    std::u16string in;
    std::u16string out;
  };
  // An opening code removes two units, the 1 and its identifier. A 1 in the last position has no
  // identifier after it and is kept as text, while a 2 is dropped even when no run is open.
  const Case cases[] = {
      {"one run", {kRunsStart, 1033, u'a', kRunsEnd, u'b'}, u"ab"},
      {"a 1 at the end stays", {u'a', kRunsStart}, {u'a', kRunsStart}},
      {"nested runs", {u'x', kRunsStart, kRunsGreek, kRunsStart, kRunsHebrew, u'y', kRunsEnd, u'z', kRunsEnd}, u"xyz"},
      {"a stray close", {u'a', kRunsEnd, u'b'}, u"ab"},
      {"no codes", u"plain", u"plain"},
      {"empty", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unicode::ustring out(u"old");
    StripLanguageCodes(c.in.c_str(), out);
    EXPECT_EQ(c.out, Str(out));
  }
  unicode::ustring out(u"old");
  StripLanguageCodes(nullptr, out);
  EXPECT_TRUE(out.empty());
}

// The flag chooses between tag characters and plain units. The tagged form holds only the
// characters of the code, without the LANGUAGE TAG in front.
TEST(LanguageRuns, LanguageTagText) {
  using languageruns::detail::LanguageTagText;
  unicode::ustring out(u"old");
  LanguageTagText(kRunsGreek, out, true, &FakeTag);
  EXPECT_EQ(u"\xDB40\xDC65\xDB40\xDC6C", Str(out));
  LanguageTagText(kRunsGreek, out, false, &FakeTag);
  EXPECT_EQ(u"el", Str(out));
  LanguageTagText(0x0101, out, false, &FakeTag);
  EXPECT_EQ(u"x-\xFFE9", Str(out)) << "bytes from 0x80 widen with their sign";
  LanguageTagText(0x0101, out, true, &FakeTag);
  // Here the byte counts as unsigned: 0xDC00 + 0xE9 is 0xDCE9, while the plain form above
  // sign-extends it to 0xFFE9.
  EXPECT_EQ(u"\xDB40\xDC78\xDB40\xDC2D\xDB40\xDCE9", Str(out));
  // An identifier without a tag empties the output, so the earlier result does not linger.
  LanguageTagText(kUntagged, out, true, &FakeTag);
  EXPECT_TRUE(out.empty());
}

TEST(LanguageRuns, LanguageCodesToTags) {
  struct Case {
    const char* name;
    std::u16string in;
    std::u16string out;
  };
  // What a close writes depends on what follows. Before a new run or the end of the text it is a
  // cancel; otherwise the enclosing language is tagged again, or a cancel is written if there is
  // none. In "two closes in a row reopen", the first close returns to el and the second to en, the
  // language given to the untagged start. Text that starts with a run has no such outer language,
  // so there the close before "y" cancels.
  const Case cases[] = {
      {"no codes", u"ab", Tag("en") + u"ab"},
      {"empty text", u"", Tag("en")},
      {"one run", {kRunsStart, kRunsGreek, u'x', kRunsEnd}, Tag("el") + u"x" + kRunsCancel},
      {"nested runs",
       {kRunsStart, kRunsGreek, kRunsStart, kRunsHebrew, u'x', kRunsEnd, u'y', kRunsEnd},
       Tag("el") + Tag("he") + u"x" + Tag("el") + u"y" + kRunsCancel},
      {"text before a run",
       {u'a', kRunsStart, kRunsGreek, u'x', kRunsEnd, u'b'},
       Tag("en") + u"a" + Tag("el") + u"x" + Tag("en") + u"b"},
      {"a close before a new run cancels",
       {u'a', kRunsStart, kRunsGreek, u'x', kRunsEnd, kRunsStart, kRunsHebrew, u'y'},
       Tag("en") + u"a" + Tag("el") + u"x" + kRunsCancel + Tag("he") + u"y"},
      {"a close at the end cancels",
       {u'a', kRunsStart, kRunsGreek, u'x', kRunsEnd},
       Tag("en") + u"a" + Tag("el") + u"x" + kRunsCancel},
      {"two closes in a row reopen",
       {u'a', kRunsStart, kRunsGreek, kRunsStart, kRunsHebrew, u'x', kRunsEnd, kRunsEnd, u'b'},
       Tag("en") + u"a" + Tag("el") + Tag("he") + u"x" + Tag("el") + Tag("en") + u"b"},
      {"a stray close is dropped",
       {kRunsStart, kRunsGreek, u'x', kRunsEnd, kRunsEnd, u'y'},
       Tag("el") + u"x" + kRunsCancel + u"y"},
      {"an identifier without tag text", {kRunsStart, kUntagged, u'x', kRunsEnd}, u"\xDB40\xDC01x" + kRunsCancel},
      {"1968 is looked up as 1698", {kRunsStart, 1968, u'x', kRunsEnd}, Tag("syc") + u"x" + kRunsCancel},
      {"a trailing 1 is copied", {u'a', kRunsStart}, Tag("en") + u"a" + std::u16string(1, kRunsStart)},
      {"open runs stay open", {kRunsStart, kRunsGreek, u'x'}, Tag("el") + u"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unicode::ustring out(u"old");
    languageruns::detail::LanguageCodesToTags(c.in.c_str(), out, &FakeTag);
    EXPECT_EQ(c.out, Str(out));
  }
  unicode::ustring out(u"old");
  // The public function takes no lookup; with null text it only has to empty the output.
  LanguageCodesToTags(nullptr, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
