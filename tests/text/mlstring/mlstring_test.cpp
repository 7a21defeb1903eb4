/*
 * Pins down the multi-language string: how it stores runs, how edits and queries walk them, how
 * two strings compare and how stored text is read. The text is one flat sequence of UTF-16 units
 * in which 1 opens a run, the next unit is the language identifier and 2 closes the run;
 * characters outside runs are language 1033. Many tests build a string from raw units, call one
 * operation and compare the raw units afterwards, so markers are checked along with characters.
 * The last tests cover the folding and making of final letter forms.
 */
#include "text/mlstring/mlstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/op.h"
#include "core/util/runtime_error.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "text/language_file_fixture.h"
#include "text/text_test_helpers.h"
#include "text/lstring/final_letter_forms.h"
#include "text/lstring/lstring.h"

namespace {

using texttest::Chars;
using langtest::LanguageFileContents;
using langtest::Record;
using vestamar::test::ByteWriter;
using MLStringMemory = input::MemFile<util::op::Noop>;

constexpr char16_t kMLStringStart = 1;
constexpr char16_t kMLStringEnd = 2;
constexpr char16_t kMLStringEnglish = 1033;
constexpr char16_t kMLStringGreek = 0x0408;
constexpr char16_t kMLStringHebrew = 0x040D;
constexpr char16_t kGerman = 0x0407;

std::u16string MLStringUnits(const CMLString& s) { return std::u16string(s.GetText().c_str(), s.GetText().size()); }

// Flags 0 takes the units in as they are, so a test can start from text that SetText would not
// build, such as an unclosed run or a stray close.
CMLString MakeMLString(const std::u16string& units) {
  CMLString s;
  s.ReadFromMemory(units.c_str(), static_cast<int>(units.size()), 0);
  return s;
}

class MLStringTest : public langtest::LanguageFileTest {
 protected:
  void SetUp() override {
    LanguageFileContents contents;
    for (std::uint16_t id : {kMLStringEnglish, kMLStringGreek, kMLStringHebrew, kGerman})
      contents.languages.push_back(Record(id, id, "L"));
    // German was added last, so back() is its record. The conversion from 8-bit text below shows
    // this value in the high byte of each unit.
    contents.languages.back().charSet = 0x04;
    install(contents);
    load();
  }
};

// --- Setting text ---

TEST_F(MLStringTest, SettingTextWrapsOtherLanguages) {
  struct Case {
    const char* name;
    const char16_t* text;
    int language;
    std::u16string units;
  };
  // Empty and null text both clear the old content and leave no empty run behind, even when the
  // language is not 1033.
  const Case cases[] = {
      {"1033 unwrapped", u"abc", kMLStringEnglish, u"abc"},
      {"Greek wrapped", u"ab", kMLStringGreek, {kMLStringStart, kMLStringGreek, u'a', u'b', kMLStringEnd}},
      {"empty", u"", kMLStringGreek, u""},
      {"null", nullptr, kMLStringGreek, u""},
      {"identifier 0 cannot be stored", u"ab", 0, u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString s = MakeMLString(u"old");
    s.SetText(c.text, c.language);
    EXPECT_EQ(c.units, MLStringUnits(s));
  }

  CMLString bytes;
  bytes.SetTextA("a\xE9", kMLStringGreek);
  EXPECT_EQ((std::u16string{kMLStringStart, kMLStringGreek, u'a', u'\u00E9', kMLStringEnd}), MLStringUnits(bytes))
      << "bytes are zero-extended";
  bytes.AppendTextA("z", kMLStringEnglish);
  // Appending nothing must not add an empty Hebrew run after the 'z'.
  bytes.AppendTextA("", kMLStringHebrew);
  EXPECT_EQ((std::u16string{kMLStringStart, kMLStringGreek, u'a', u'\u00E9', kMLStringEnd, u'z'}),
            MLStringUnits(bytes));

  CLString eightBit;
  eightBit.SetText(kGerman, "ab");
  CMLString fromL;
  fromL.SetFromCLString(eightBit);
  // 'a' is 0x61 and German's charSet is 0x04, which together give 0x0461; the SetTextA call above
  // gives the plain byte value instead.
  EXPECT_EQ((std::u16string{kMLStringStart, kGerman, 0x0461, 0x0462, kMLStringEnd}), MLStringUnits(fromL));
  fromL.SetFromCLString(CLString());
  EXPECT_TRUE(fromL.GetText().empty());

  CMLString one;
  one.SetChar(u'x', kMLStringHebrew);
  EXPECT_EQ((std::u16string{kMLStringStart, kMLStringHebrew, u'x', kMLStringEnd}), MLStringUnits(one));
  // SetChar replaces the whole text, so the Hebrew run from the call before is gone.
  one.SetChar(u'y', kMLStringEnglish);
  EXPECT_EQ(u"y", MLStringUnits(one));
  EXPECT_EQ(MFCObjectType::MLString, one.GetObjectType());
}

TEST_F(MLStringTest, LengthCountsCharactersOnly) {
  struct Case {
    std::u16string units;
    int length;
  };
  // The last row has nine units but three characters, x, y and z: two starts, two identifiers and
  // two closes are passed over.
  const Case cases[] = {
      {{kMLStringStart, kMLStringGreek, u'a', u'b', u'c', kMLStringEnd}, 3},
      {u"", 0},
      {{u'a', kMLStringStart}, 1},
      {{kMLStringStart, u'a', kMLStringEnd}, 0},  // the 'a' is the identifier
      {{u'x', kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringHebrew, u'y', kMLStringEnd, kMLStringEnd, u'z'},
       3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.length, MakeMLString(c.units).GetLength()) << c.units.size();
}

TEST_F(MLStringTest, CharacterEditsLeaveMarkersAndIdentifiers) {
  // The identifier 0x41 is the letter 'A' and 0x2C the comma: neither may go.
  const std::u16string units = {u'A',           kMLStringStart, 0x41, u'A',         u',', u'b',          kMLStringEnd,
                                kMLStringStart, 0x2C,           u',', kMLStringEnd, u'A', kMLStringStart};
  CMLString s = MakeMLString(units);
  // Three letters 'A' go, but the identifier with the same value stays, as an edit that compared
  // every unit would destroy the run's language. The start at the very end has no identifier after
  // it and must survive too.
  s.RemoveChar(u'A');
  EXPECT_EQ((std::u16string{kMLStringStart, 0x41, u',', u'b', kMLStringEnd, kMLStringStart, 0x2C, u',', kMLStringEnd,
                            kMLStringStart}),
            MLStringUnits(s));

  // The edits work in place, so the string is rebuilt from the same units before each one.
  s = MakeMLString(units);
  const std::uint8_t punctuation[] = {3};
  // Both commas are removed, one in each run, while the 0x2C after the second start stays because
  // it is an identifier.
  s.RemoveCharsOfTypes(punctuation, 1);
  EXPECT_EQ((std::u16string{u'A', kMLStringStart, 0x41, u'A', u'b', kMLStringEnd, kMLStringStart, 0x2C, kMLStringEnd,
                            u'A', kMLStringStart}),
            MLStringUnits(s));

  s = MakeMLString(units);
  // Replacing keeps the number of units: the three 'A's and the 'b' each become one '_'.
  s.ReplaceCharsOfType(4, u'_');  // letters
  EXPECT_EQ((std::u16string{u'_', kMLStringStart, 0x41, u'_', u',', u'_', kMLStringEnd, kMLStringStart, 0x2C, u',',
                            kMLStringEnd, u'_', kMLStringStart}),
            MLStringUnits(s));
}

// --- Languages ---

TEST_F(MLStringTest, GetLanguages) {
  struct Case {
    const char* name;
    std::u16string units;
    bool includeDefault;
    std::vector<std::uint16_t> ids;
  };
  // Identifiers come out once each, in the order their languages first appear. A run start is
  // enough to list its language: Greek comes before Hebrew even where the Hebrew run opens
  // directly after the Greek identifier. Text after an inner close belongs to the outer run again,
  // so the 'y' there is Greek and does not add 1033.
  const Case cases[] = {
      {"1033 text and a Greek run",
       {u'a', kMLStringStart, kMLStringGreek, u'b', kMLStringEnd},
       true,
       {kMLStringEnglish, kMLStringGreek}},
      {"the same without the default",
       {u'a', kMLStringStart, kMLStringGreek, u'b', kMLStringEnd},
       false,
       {kMLStringGreek}},
      {"1033 text after a run",
       {kMLStringStart, kMLStringGreek, u'b', kMLStringEnd, u'a'},
       true,
       {kMLStringGreek, kMLStringEnglish}},
      {"plain text", u"abc", true, {kMLStringEnglish}},
      {"plain text without the default", u"abc", false, {}},
      {"nested runs, each once",
       {kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringHebrew, u'x', kMLStringEnd, u'y', kMLStringEnd,
        kMLStringStart, kMLStringGreek, u'z', kMLStringEnd},
       false,
       {kMLStringGreek, kMLStringHebrew}},
      {"text back in an outer run is not 1033",
       {kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringHebrew, u'x', kMLStringEnd, u'y', kMLStringEnd},
       true,
       {kMLStringGreek, kMLStringHebrew}},
      {"empty", u"", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t ids[8] = {};
    // The returned count is used as the end of the filled part of ids, so it must not exceed the
    // capacity passed in.
    const int count = MakeMLString(c.units).GetLanguages(ids, 8, c.includeDefault);
    EXPECT_EQ(c.ids, std::vector<std::uint16_t>(ids, ids + count));
  }
  std::uint16_t one[1] = {};
  // Two languages are present, but with room for one the answer is 1 and the first one found is
  // kept.
  EXPECT_EQ(1, MakeMLString({u'a', kMLStringStart, kMLStringGreek, u'b', kMLStringEnd}).GetLanguages(one, 1, true));
  EXPECT_EQ(kMLStringEnglish, one[0]);
}

TEST_F(MLStringTest, SimplifyLanguageRuns) {
  struct Case {
    const char* name;
    std::u16string in;
    std::u16string out;
  };
  // A run is removed when it is empty or when its language is already in force around it. So 1033
  // is unwrapped at the top level but kept inside Greek, where it does change the language.
  // Removing an inner run can leave the outer one empty, and then that goes as well: 'x', Greek
  // holding an empty Hebrew run, 'y' becomes "xy". A stray close, or a 1 with no identifier after
  // it, forms no run and is left in place.
  const Case cases[] = {
      {"repeated language unwrapped",
       {kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringGreek, u'a', kMLStringEnd, kMLStringEnd},
       {kMLStringStart, kMLStringGreek, u'a', kMLStringEnd}},
      {"empty run removed", {kMLStringStart, kMLStringHebrew, kMLStringEnd}, u""},
      {"nested empty runs removed",
       {u'x', kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringHebrew, kMLStringEnd, kMLStringEnd, u'y'},
       u"xy"},
      {"unclosed empty run at the end removed", {u'x', kMLStringStart, kMLStringGreek}, u"x"},
      {"unclosed run with text stays open",
       {u'x', kMLStringStart, kMLStringGreek, u'y'},
       {u'x', kMLStringStart, kMLStringGreek, u'y'}},
      {"1033 run at the top unwrapped", {kMLStringStart, kMLStringEnglish, u'a', kMLStringEnd, u'b'}, u"ab"},
      {"inner run of another language kept",
       {kMLStringStart, kMLStringGreek, u'a', kMLStringStart, kMLStringHebrew, u'b', kMLStringEnd, kMLStringEnd},
       {kMLStringStart, kMLStringGreek, u'a', kMLStringStart, kMLStringHebrew, u'b', kMLStringEnd, kMLStringEnd}},
      {"return to the outer language inside",
       {kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringEnglish, u'a', kMLStringEnd, kMLStringEnd},
       {kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringEnglish, u'a', kMLStringEnd, kMLStringEnd}},
      {"stray close kept", {u'a', kMLStringEnd, u'b'}, {u'a', kMLStringEnd, u'b'}},
      {"a 1 at the end kept", {u'a', kMLStringStart}, {u'a', kMLStringStart}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString s = MakeMLString(c.in);
    s.SimplifyLanguageRuns();
    EXPECT_EQ(c.out, MLStringUnits(s));
  }
}

TEST_F(MLStringTest, ResetSpecialLanguages) {
  struct Case {
    const char* name;
    std::u16string in;
    std::u16string out;
    bool changed;
  };
  // Unwrapping a run takes away its start, identifier and close but keeps the characters. The
  // ranges have sharp edges: 0x0107 is unwrapped and 0x0108 is not, and 0x0710 stays although
  // 0x0708 and 0x0716 go. An ordinary run inside a special one survives whole. The result tells
  // whether anything was changed.
  const Case cases[] = {
      {"special run unwrapped", {kMLStringStart, 0x0101, u'a', kMLStringEnd, u'b'}, u"ab", true},
      {"every special range",
       {kMLStringStart, 0x0107, u'a', kMLStringEnd, kMLStringStart, 0x0708, u'b', kMLStringEnd, kMLStringStart, 0x0716,
        u'c', kMLStringEnd, kMLStringStart, 0x0721, u'd', kMLStringEnd},
       u"abcd",
       true},
      {"special outer run, Greek inner run",
       {kMLStringStart, 0x0720, kMLStringStart, kMLStringGreek, u'x', kMLStringEnd, kMLStringEnd},
       {kMLStringStart, kMLStringGreek, u'x', kMLStringEnd},
       true},
      {"ordinary runs unchanged",
       {kMLStringStart, kMLStringGreek, u'a', kMLStringEnd},
       {kMLStringStart, kMLStringGreek, u'a', kMLStringEnd},
       false},
      {"neighbours of the ranges unchanged",
       {kMLStringStart, 0x0108, u'a', kMLStringEnd, kMLStringStart, 0x0710, u'b', kMLStringEnd},
       {kMLStringStart, 0x0108, u'a', kMLStringEnd, kMLStringStart, 0x0710, u'b', kMLStringEnd},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString s = MakeMLString(c.in);
    EXPECT_EQ(c.changed, s.ResetSpecialLanguages());
    EXPECT_EQ(c.out, MLStringUnits(s));
  }
}

// --- Runs ---

TEST_F(MLStringTest, ReadRunWalksNestedRuns) {
  //                     0     1       2       3     4       5        6     7     8     9     10
  const CMLString s = MakeMLString({u'a', kMLStringStart, kMLStringGreek, u'b', kMLStringStart, kMLStringHebrew, u'c',
                                    kMLStringEnd, u'd', kMLStringEnd, u'e'});
  struct Step {
    int index;
    std::u16string chars;
    int language;
    int next;
  };
  // Each next is the index for the following call. From 1, the start and the identifier set Greek,
  // 'b' is read at 3 and the inner start at 4 ends the run. From 4, Hebrew 'c' is read at 6 and
  // the close at 7 is passed over, so the next run begins at 8, back in Greek.
  const Step steps[] = {{0, u"a", kMLStringEnglish, 1},
                        {1, u"b", kMLStringGreek, 4},
                        {4, u"c", kMLStringHebrew, 8},
                        {8, u"d", kMLStringGreek, 10},
                        {10, u"e", kMLStringEnglish, 11}};
  CLString run;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    EXPECT_EQ(step.next, s.ReadRun(step.index, run, -1));
    EXPECT_EQ(step.chars, Chars(run));
    EXPECT_EQ(step.language, run.GetLangId());
  }
  // 11 is the number of units, so a loop that follows the returned indices ends here with -1. A
  // negative index gives the same answer.
  EXPECT_EQ(-1, s.ReadRun(11, run, -1));
  EXPECT_EQ(-1, s.ReadRun(-3, run, -1));

  // At most maxCount characters; the rest is the next run.
  const CMLString plain = MakeMLString(u"abc");
  // A limit of -1, as used above, means no limit.
  EXPECT_EQ(2, plain.ReadRun(0, run, 2));
  EXPECT_EQ(u"ab", Chars(run));
  EXPECT_EQ(3, plain.ReadRun(2, run, 2));
  EXPECT_EQ(u"c", Chars(run));

  // A run start right before another run gives an empty run in its language.
  const CMLString nested =
      MakeMLString({kMLStringStart, kMLStringGreek, kMLStringStart, kMLStringHebrew, u'x', kMLStringEnd, kMLStringEnd});
  // The returned index 2 is the inner start. An empty run still moves forward, so a caller has to
  // go on until the result is negative and must not stop at an empty run.
  EXPECT_EQ(2, nested.ReadRun(0, run, -1));
  EXPECT_TRUE(run.IsEmpty());
  EXPECT_EQ(kMLStringGreek, run.GetLangId());
}

TEST_F(MLStringTest, ReadRunAtAMarkerFailsItsAssertion) {
  const CMLString s = MakeMLString({u'a', kMLStringStart, kMLStringGreek, u'b', kMLStringEnd, u'c'});
  CLString run;
  // In this text a chain of calls from index 0 goes 1, 5, 6 and meets neither of these indices.
  for (const int index : {2, 4}) {  // an identifier, a close
    SCOPED_TRACE(index);
    try {
      s.ReadRun(index, run, -1);
      ADD_FAILURE() << "no assertion";
    } catch (const util::RuntimeError& error) {
      // The message quotes the asserted expression as it is written in the source, so renaming a
      // variable in it breaks this test.
      EXPECT_NE(std::string::npos,
                std::string(error.what()).find("Assertion 'GetWCharAndLangAt(wszInput, niStart, &wcChar, &wLang)' failed"))
          << error.what();
    }
  }
}

TEST_F(MLStringTest, GetWCharAndLangAt) {
  const std::u16string text = {u'a',         kMLStringStart, kMLStringGreek, u'b',
                               kMLStringEnd, kMLStringEnd,   u'c',           kMLStringStart};
  struct Case {
    int index;
    bool found;
    char16_t ch;
    std::uint16_t language;
  };
  // The close at 5 has no open run left to end; 'c' at 6 must still be 1033, so surplus closes may
  // not upset the nesting. Index 8 is the terminator, and like a negative index it finds nothing.
  const Case cases[] = {{0, true, u'a', kMLStringEnglish},
                        {1, false, 0, 0},
                        {2, false, 0, 0},
                        {3, true, u'b', kMLStringGreek},
                        {4, false, 0, 0},
                        {5, false, 0, 0},
                        {6, true, u'c', kMLStringEnglish},
                        {7, false, 0, 0},
                        {8, false, 0, 0},
                        {-1, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    char16_t ch = 0;
    std::uint16_t language = 0;
    EXPECT_EQ(c.found, CMLString::GetWCharAndLangAt(text.c_str(), c.index, &ch, &language));
    // When nothing is found the outputs are not compared, so callers cannot count on what they
    // hold then.
    if (c.found) {
      EXPECT_EQ(c.ch, ch);
      EXPECT_EQ(c.language, language);
    }
  }
}

// Resource text can nest deeper than 32 runs; every close must still find its
// run.
TEST_F(MLStringTest, FortyNestedRunsKeepTheirLanguages) {
  constexpr int kDepth = 40;
  std::u16string text;
  for (int level = 0; level < kDepth; ++level) {
    // Each level adds three units, so the character of level n sits at 3n + 2. The innermost one,
    // level 39, is at 119, which is the 3 * kDepth - 1 used below.
    text += {kMLStringStart, static_cast<char16_t>(0x0500 + level), static_cast<char16_t>(u'A' + level % 26)};
  }
  std::vector<int> afterClose;  // index of the character after each close
  for (int level = kDepth - 1; level >= 0; --level) {
    text += {kMLStringEnd, u'z'};
    afterClose.push_back(static_cast<int>(text.size()) - 1);
  }
  char16_t ch = 0;
  std::uint16_t language = 0;
  ASSERT_TRUE(CMLString::GetWCharAndLangAt(text.c_str(), 3 * kDepth - 1, &ch, &language));
  EXPECT_EQ(0x0500 + kDepth - 1, language);
  for (int closed = 1; closed <= kDepth; ++closed) {
    SCOPED_TRACE(closed);
    ASSERT_TRUE(CMLString::GetWCharAndLangAt(text.c_str(), afterClose[closed - 1], &ch, &language));
    // After n closes the text is back in level 39 - n: one close gives 0x0526, and the fortieth
    // leaves all runs and returns to 1033.
    EXPECT_EQ(closed == kDepth ? kMLStringEnglish : 0x0500 + kDepth - 1 - closed, language);
  }

  const CMLString s = MakeMLString(text);
  CLString run;
  int runs = 0;
  // Each call has to return a larger index than it was given, or this loop would not end.
  for (int at = s.ReadRun(0, run, -1); at >= 0; at = s.ReadRun(at, run, -1)) ++runs;
  EXPECT_EQ(2 * kDepth, runs);  // one run into each level, one after each close
  std::uint16_t ids[64] = {};
  // The forty identifiers are joined by 1033 from the last 'z', which stands outside all runs.
  EXPECT_EQ(kDepth + 1, s.GetLanguages(ids, 64, true));
}

// --- Comparison ---

TEST_F(MLStringTest, CompareDecidesByRunCountsOnly) {
  const CMLString ab = MakeMLString(u"ab");
  const CMLString ac = MakeMLString(u"ac");
  const CMLString twoRuns = MakeMLString({u'a', kMLStringStart, kMLStringGreek, u'b', kMLStringEnd});
  // "ab" and "ac" come out equal because each is a single run, so a result of 0 does not mean that
  // the texts are the same. The 1033 'a' followed by a Greek 'b' makes two runs and sorts after
  // either.
  EXPECT_EQ(0, CMLString::Compare(ab, ac));
  EXPECT_EQ(-1, CMLString::Compare(ab, twoRuns));
  EXPECT_EQ(1, CMLString::Compare(twoRuns, ab));
  EXPECT_EQ(0, CMLString::Compare(CMLString(), CMLString()));
}

// The byte comparison stopped at the first zero byte, so for text below
// U+0100 one byte decided.
TEST_F(MLStringTest, CompareBinaryOrdersWholeRuns) {
  struct Case {
    std::u16string a;
    std::u16string b;
    int order;
  };
  // Units are compared as whole numbers, so U+0100 sorts after U+00FF although its low byte is
  // smaller. Where one text is the beginning of the other, the shorter one comes first, and that
  // holds for a missing run as well.
  const Case cases[] = {
      {u"ab", u"ac", -1},
      {u"a", u"ab", -1},
      {u"ab", u"a", 1},
      {u"ab", u"ab", 0},
      {u"\u0100", u"\u00FF", 1},
      {{u'x', kMLStringStart, kMLStringGreek, u'a', kMLStringEnd},
       {u'x', kMLStringStart, kMLStringGreek, u'b', kMLStringEnd},
       -1},
      {{u'x', kMLStringStart, kMLStringGreek, u'a', kMLStringEnd}, u"x", 1},
      {u"", u"a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
    EXPECT_EQ(c.order, CMLString::CompareBinary(MakeMLString(c.a), MakeMLString(c.b)));
  }
}

// --- Stored text ---

TEST_F(MLStringTest, ReadStoredText) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int count;
    unsigned flags;
    int consumed;
    std::u16string units;
    std::size_t position;
  };
  const std::u16string run = {kMLStringStart, kMLStringGreek, u'a', kMLStringEnd};
  // Flag 1 adds a two-byte terminator and flag 2 puts a two-byte count in front, which replaces
  // the count argument. With flags 3, two stored characters take 2 + 4 + 2 = 8 bytes. In the flag
  // 2 row the argument 99 is ignored, and the trailing 0x7777 must stay unread, so the position
  // stops at 10.
  const Case cases[] = {
      {"flags 0", ByteWriter().utf16(run).take(), 4, 0, 8, run, 8},
      {"flag 1: terminator skipped", ByteWriter().utf16(run, true).take(), 4, 1, 10, run, 10},
      {"flag 2: stored count", ByteWriter().u16(4).utf16(run).u16(0x7777).take(), 99, 2, 10, run, 10},
      {"flags 3", ByteWriter().u16(2).utf16(u"xy", true).take(), 0, 3, 8, u"xy", 8},
      {"count 0 with terminator", ByteWriter().u16(0).take(), 0, 1, 2, u"", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MLStringMemory file(c.bytes.data(), static_cast<io::offset_t>(c.bytes.size()));
    CMLString s = MakeMLString(u"old");
    EXPECT_EQ(c.consumed, s.Read(file, c.count, c.flags));
    EXPECT_EQ(c.units, MLStringUnits(s));
    EXPECT_EQ(c.position, file.position());

    // The same units from memory.
    std::u16string memory;
    for (std::size_t i = 0; i + 1 < c.bytes.size(); i += 2) {
      // Stored units have their low byte first, so they are put together that way on any host.
      memory.push_back(static_cast<char16_t>(c.bytes[i] | (c.bytes[i + 1] << 8)));
    }
    CMLString fromMemory;
    // The result is in bytes even though the source is an array of units, which lets both readers
    // share one expected value.
    EXPECT_EQ(c.consumed, fromMemory.ReadFromMemory(memory.c_str(), c.count, c.flags));
    EXPECT_EQ(c.units, MLStringUnits(fromMemory));
  }
  CMLString s;
  // Three characters and the NUL at two bytes each make 8.
  EXPECT_EQ(8, s.ReadFromMemory(u"abc", -1, 1)) << "up to the NUL, which is counted";
  EXPECT_EQ(u"abc", MLStringUnits(s));
  // A null source is not an error here; it reports nothing consumed.
  EXPECT_EQ(0, s.ReadFromMemory(nullptr, 3, 0));
}

TEST_F(MLStringTest, TruncatedStoredTextFailsAndKeepsTheText) {
  const std::vector<std::uint8_t> whole = ByteWriter().u16(3).utf16(u"abc", true).take();
  // The whole text takes 2 + 6 + 2 = 10 bytes, and the sizes 0 to 9 cut into the count, the
  // characters or the terminator. Even when just the terminator is short, the read must throw
  // before it changes the string.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    MLStringMemory file(whole.data(), static_cast<io::offset_t>(size));
    CMLString s = MakeMLString(u"keep");
    EXPECT_THROW(s.Read(file, 0, 3), io::OverrunError);
    EXPECT_EQ(u"keep", MLStringUnits(s));
  }
  MLStringMemory file(whole.data(), static_cast<io::offset_t>(whole.size()));
  CMLString s;
  // Twice this count does not fit in a signed 32-bit integer. The length check has to cope with
  // that and still report an overrun, not wrap to a small size or try a huge allocation.
  EXPECT_THROW(s.Read(file, 0x7FFFFFF0, 0), io::OverrunError);
}

TEST(FinalLetterForms, FoldAndMake) {
  // The last letter, U+05D0, has no final form and must come through unchanged.
  std::u16string text = u"\u03C2\u05DA\u05DD\u05DF\u05E3\u05E5\u05D0";
  FoldFinalLetterForms(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(u"\u03C3\u05DB\u05DE\u05E0\u05E4\u05E6\u05D0", text);
  // Only the last letter of a word changes: the mem before the space takes its final form, and of
  // the two sigmas just the second does.
  std::u16string words = u"\u05D0\u05DE \u03C3\u03C3";
  MakeFinalLetterForms(words.data(), static_cast<int>(words.size()));
  EXPECT_EQ(u"\u05D0\u05DD \u03C3\u03C2", words);
  // A null pointer must be tolerated even with a count above zero.
  FoldFinalLetterForms(nullptr, 3);
}

TEST(FinalLetterForms, ApplyFinalFormsNeedsBothOptionBits) {
  // A Greek run: the identifier and markers pass through untouched.
  const std::u16string text = {kMLStringStart, kMLStringGreek, 0x03BB, 0x03BF, 0x03B3, 0x03BF, 0x03C3, kMLStringEnd};
  std::u16string finalForm = text;
  // Index 6 is the sigma right before the run's close, so the close marker has to count as the end
  // of a word.
  finalForm[6] = 0x03C2;
  struct Case {
    unsigned options;
    const std::u16string& expected;
  };
  // Bits 2 and 4 are both needed: 6 and 7 contain them, while 4 or 2 alone changes nothing. Bit 1
  // makes no difference here. The call returns true in every row, so its result does not tell
  // whether a letter was changed.
  const Case cases[] = {{7, finalForm}, {6, finalForm}, {4, text}, {2, text}, {0, text}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    CMLString s = MakeMLString(text);
    EXPECT_TRUE(s.ApplyFinalForms(c.options));
    EXPECT_EQ(c.expected, MLStringUnits(s));
  }
  CMLString empty;
  EXPECT_TRUE(empty.ApplyFinalForms(7));
  EXPECT_EQ(u"", MLStringUnits(empty));
}

}  // namespace
