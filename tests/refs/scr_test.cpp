/*
 * Tests references made of a scheme name and up to a few numbers, in their text, compact binary
 * and range forms, and the loading of the scheme files that define those names. The main fixture
 * writes two scheme files to a temporary folder and loads them into the process-wide table;
 * parsing and reading then look names up there, so the load has to come before any reference is
 * made. Many checks start from a reference that already holds a scheme and a value, so that a
 * failed call shows exactly what it cleared or kept. The scheme folder tests work on a table of
 * their own and leave the shared one alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/unknown.h"
#include "environment/shipped_system_data.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "refs/maps/map_format_error.h"
#include "refs/scr/ext_scr_range.h"
#include "refs/scr/scr_array.h"
#include "refs/scr/scr_schemes.h"
#include "support/captured_log.h"
#include "support/chunk_writer.h"
#include "support/files.h"
#include "support/scr_writer.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using refs::CExtScr;
using refs::CExtScrRange;
using refs::CScr;
using vestamar::test::CapturedLog;
using vestamar::test::compactScr;
using vestamar::test::CompactScrSpec;
using vestamar::test::ScrSchemeSpec;
using vestamar::test::scrSchemeFile;

// Three fields, the first labelled.
ScrSchemeSpec loebScheme() {
  // The value, display name, key and labels here are asserted literally in the tests below, and
  // the three fields set the limit at which a reference counts as complete or full.
  ScrSchemeSpec scheme;
  scheme.value = 7;
  scheme.displayName = "Loeb Classical Library";
  scheme.keyName = "LOEB";
  scheme.fields = {{"Work", {{1, "Iliad"}, {2, "Odyssey"}}, true, {}}, {"Book", {}, false, {}}, {"Line", {}, false, {}}};
  return scheme;
}

// The second scheme serves mainly as the other one: references are preset to it so that a wrong
// overwrite by LOEB, or a wrongly accepted mix of schemes, becomes visible.
ScrSchemeSpec twoFieldScheme() {
  ScrSchemeSpec scheme;
  scheme.displayName = "Sections";
  scheme.keyName = "SECT";
  scheme.fields = {{"Part", {}, false, {}}, {"Section", {}, false, {}}};
  return scheme;
}

// The schemes are loaded once for the whole suite, not per test, so a test here must not change
// the shared table. Scheme pointers taken from it are compared by identity.
class Scr : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = std::make_unique<vestamar::test::TempHome>();
    const fs::path folder = home_->root() / "QWSystem";
    // One extension is upper case and the other lower case on purpose: the count of 2 below holds
    // only if the loader accepts both.
    vestamar::test::writeFile(folder / "loeb.VSR", scrSchemeFile(loebScheme()));
    vestamar::test::writeFile(folder / "sect.vsr", scrSchemeFile(twoFieldScheme()));
    ASSERT_EQ(refs::LoadScriptureSchemes(folder), 2);
  }
  // The suite's schemes replace the shipped ones while it runs.
  static void TearDownTestSuite() {
    // The shipped data goes back into the process-wide tables before the temporary folder is
    // dropped, so that tests running later in the same process find the schemes they expect.
    ASSERT_TRUE(vestamar::test::RestoreShippedSystemData());
    home_.reset();
  }

  // Looked up on each call instead of being kept in a static, because the table is filled only
  // when the suite starts.
  static const refs::CScrScheme* loeb() { return refs::FindScheme("LOEB"); }
  static const refs::CScrScheme* sect() { return refs::FindScheme("SECT"); }

  // Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failed
  // parse the caller therefore still gets a reference, and the text is named in the failure.
  static CExtScr parsed(const char* text) {
    CExtScr scr;
    EXPECT_EQ(scr.Parse(text), 0) << text;
    return scr;
  }
  // Reads just the values that are present, so 1.2 and 1.2.0 give different lists although a
  // missing value compares as 0.
  static std::vector<std::uint32_t> values(const CExtScr& scr) {
    std::vector<std::uint32_t> result;
    for (int i = 0; i < scr.GetValueCount(); ++i) result.push_back(scr.GetField(i));
    return result;
  }

 private:
  // Static because the suite-level set-up and tear-down are static too; inline lets it be defined
  // inside the class.
  static inline std::unique_ptr<vestamar::test::TempHome> home_;
};

TEST_F(Scr, SchemesAreLoadedWithTheirFieldsAndLabels) {
  const refs::CScrScheme* scheme = loeb();
  ASSERT_NE(scheme, nullptr);
  EXPECT_EQ(scheme->GetValue(), 7u);
  EXPECT_EQ(scheme->GetDisplayName(), "Loeb Classical Library");
  EXPECT_EQ(scheme->GetFieldCount(), 3);
  EXPECT_EQ(scheme->GetFieldName(2), "Line");
  ASSERT_NE(scheme->GetFieldLabels(0), nullptr);
  CString* label = nullptr;
  // Labels are found by the number they stand for, not by position in a list. The lookup must
  // succeed before the next line follows the pointer.
  ASSERT_TRUE(scheme->GetFieldLabels(0)->Lookup(2, label));
  EXPECT_STREQ(label->GetString(), "Odyssey");
  // A field without labels gives null, not an empty map, so callers have to test before looking
  // up.
  EXPECT_EQ(scheme->GetFieldLabels(1), nullptr);
  EXPECT_EQ(refs::FindScheme("loeb"), nullptr);  // keys are exact
}

TEST_F(Scr, ParsesAndFormatsTheTextForm) {
  struct {
    const char* text;
    // 0 means parsed, 1 a name of acceptable length that no scheme has, and E_GENERALFAILURE an
    // empty name or one over 20 characters.
    int32_t result;
    bool bible;
    const char* scheme;  // key name, or null
    // A number too large for 32 bits is held at the maximum: the ten digits of 9999999999 give
    // 4294967295. A run of 20 digits is refused instead and leaves no values, yet the parse still
    // returns 0.
    std::vector<std::uint32_t> values;
    const char* formatted;  // after a result of 0
  } cases[] = {
      {"BIBLE.43.3.16", 0, true, nullptr, {43, 3, 16}, "bible.43.3.16"},
      {"bible.43.3.16", 0, true, nullptr, {43, 3, 16}, "bible.43.3.16"},
      {"BIBLE+KJV.43.3.16", 0, true, nullptr, {43, 3, 16}, "bible+kjv.43.3.16"},
      {"BIBLE,43,3,16", 0, true, nullptr, {43, 3, 16}, "bible.43.3.16"},
      {"BIBLE.43.3.16.5", 0, true, nullptr, {43, 3, 16}, "bible.43.3.16"},  // three fields at most
      {"BIBLE.010.3", 0, true, nullptr, {8, 3}, "bible.8.3"},               // a leading 0 reads octal
      {"BIBLE.43.x", 0, true, nullptr, {}, "bible"},                       // a field without digits empties them
      {"BIBLE.12345678901234567890", 0, true, nullptr, {}, "bible"},       // 20 digits
      {"BIBLE.9999999999", 0, true, nullptr, {4294967295u}, "bible.4294967295"},
      {"BIBLE", 0, true, nullptr, {}, "bible"},
      {"LOEB.2.14", 0, false, "LOEB", {2, 14}, "loeb.2.14"},
      {"loeb.2.14.3.9", 0, false, "LOEB", {2, 14, 3}, "loeb.2.14.3"},
      {"SECT.1;2", 0, false, "SECT", {1}, "sect.1"},  // anything else ends the values
      {"NOSUCH.1.2", 1, false, nullptr, {7}, nullptr},
      {"ABCDEFGHIJKLMNOPQRST.1", 1, false, nullptr, {7}, nullptr},  // 20 characters
      {"ABCDEFGHIJKLMNOPQRSTU.1", E_GENERALFAILURE, false, nullptr, {7}, nullptr},
      {".1.2", E_GENERALFAILURE, false, nullptr, {7}, nullptr},
      {"", E_GENERALFAILURE, false, nullptr, {7}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from BIBLE.7 tells the two halves of a failure apart: the Bible flag and the scheme
    // are cleared, while the old value 7 stays.
    CExtScr scr = parsed("BIBLE.7");
    EXPECT_EQ(scr.Parse(c.text), c.result);
    EXPECT_EQ(scr.IsBible(), c.bible);
    EXPECT_EQ(scr.GetScheme(), c.scheme != nullptr ? refs::FindScheme(c.scheme) : nullptr);
    EXPECT_EQ(values(scr), c.values);  // a failure keeps the values
    if (c.formatted != nullptr) {
      // Writing normalises: lower case throughout, dots for commas, and octal input in decimal, so
      // BIBLE.010.3 comes back as bible.8.3.
      EXPECT_EQ(scr.ToString(), c.formatted);
    }
  }
  // Case depends on the getter: the suffix comes back in lower case, the scheme text with its
  // suffix in upper case, whatever the input used.
  CExtScr suffixed = parsed("Bible+King-James.1.2");
  EXPECT_EQ(suffixed.GetSuffix(), "king-james");
  EXPECT_EQ(suffixed.GetSchemeText(), "BIBLE+KING-JAMES");
  EXPECT_EQ(CExtScr(u"LOEB.1.2.3").ToString(), "loeb.1.2.3");
}

TEST_F(Scr, ComparesValues) {
  const CExtScr a = parsed("LOEB.1.2");
  const CExtScr b = parsed("LOEB.1.2.0");
  EXPECT_EQ(a.Compare(b), -1);  // equal values: the shorter first
  EXPECT_EQ(b.Compare(a), 1);
  EXPECT_EQ(a.GetScr().CompareValues(b.GetScr()), 0);  // a missing value counts 0
  EXPECT_EQ(parsed("LOEB.1.3").Compare(b), 1);
  // A result of -2 marks different schemes, where no order exists. Code that tests only for a
  // negative result would take it for "before".
  EXPECT_EQ(parsed("LOEB.1.2").Compare(parsed("SECT.1.2")), -2);
  // Read as a signed 32-bit number, 4294967295 would be -1 and sort before 1.
  EXPECT_EQ(parsed("LOEB.4294967295").Compare(parsed("LOEB.1")), 1);  // unsigned
  EXPECT_TRUE(parsed("LOEB.1.3").IsAfter(a));
  EXPECT_TRUE(a.IsNotAfter(a));
  // The extra 0 alone puts b after a, since these tests follow Compare, where length breaks a tie,
  // and not CompareValues.
  EXPECT_FALSE(b.IsNotAfter(a));
  EXPECT_TRUE(parsed("LOEB.1.2.5").HasSameParent(parsed("LOEB.1.2.9"), 3));
  EXPECT_FALSE(parsed("LOEB.1.2.5").HasSameParent(parsed("LOEB.1.3.5"), 3));
  EXPECT_EQ(parsed("LOEB.1.2.5").GetScr().CompareFirst(parsed("LOEB.1.2.9").GetScr(), 2), 0);
  // A count beyond the values held is harmless: all three are compared, and 5 before 9 decides.
  EXPECT_EQ(parsed("LOEB.1.2.5").GetScr().CompareFirst(parsed("LOEB.1.2.9").GetScr(), 9), -1);
}

TEST_F(Scr, MovesThroughTheTree) {
  enum Move { kParent, kNext, kPrevious, kFirstChild, kLastChild };
  struct {
    const char* from;
    Move move;
    // The level to act on, with -1 for the level of the last value. Values past it are dropped:
    // from 1.2.3 the next sibling at level 1 is 2, the parent at level 2 is 1, and the last child
    // at level 1 is 1 followed by the maximum.
    int n;
    // 1 means there is nowhere to go: no parent above the first level, no sibling below 1 or past
    // 4294967295, no child once all fields are filled.
    int result;
    const char* to;  // the reference afterwards, which starts as "sect.9"
  } cases[] = {
      {"LOEB.1.2.3", kParent, -1, 0, "loeb.1.2"},
      {"LOEB.1.2.3", kParent, 2, 0, "loeb.1"},
      {"LOEB", kParent, -1, 1, "sect.9"},
      {"LOEB.1.2", kNext, -1, 0, "loeb.1.3"},
      {"LOEB.1.2.3", kNext, 1, 0, "loeb.2"},
      {"LOEB.1.4294967295", kNext, -1, 1, "sect.9"},
      {"LOEB.1.5", kPrevious, -1, 0, "loeb.1.4"},
      {"LOEB.1.1", kPrevious, -1, 1, "sect.9"},
      {"LOEB.1.0", kPrevious, -1, 1, "sect.9"},
      {"LOEB.1", kFirstChild, -1, 0, "loeb.1.1"},
      {"LOEB.1.2", kLastChild, -1, 0, "loeb.1.2.4294967295"},
      {"BIBLE.43", kLastChild, -1, 0, "bible.43.3000"},
      {"BIBLE.43.3", kFirstChild, -1, 0, "bible.43.3.1"},
      {"BIBLE.43.3.16", kFirstChild, -1, 1, "bible.43.3.16"},  // full: keeps the copy
      {"LOEB.1.2.3", kLastChild, 1, 0, "loeb.1.4294967295"},
      {"LOEB.1.2.3", kLastChild, -1, 1, "loeb.1.2.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " move " + std::to_string(c.move) + " n " + std::to_string(c.n));
    // The target starts with another scheme to show what failure leaves behind. A failed parent or
    // sibling move does not touch it, but a failed child move has already copied the source into
    // it.
    CExtScr scr = parsed("SECT.9");
    const CExtScr from = parsed(c.from);
    int result = -1;
    switch (c.move) {
      case kParent: result = scr.GetParent(from, c.n); break;
      case kNext: result = scr.GetNextSibling(from, c.n); break;
      case kPrevious: result = scr.GetPreviousSibling(from, c.n); break;
      case kFirstChild: result = scr.GetFirstChild(from, c.n); break;
      case kLastChild: result = scr.GetLastChild(from, c.n); break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(scr.ToString(), c.to);
  }
  // A reference may move from itself.
  CExtScr scr = parsed("LOEB.3");
  // Source and target are the same object here, so the move must not clear its target before it
  // has read the source.
  EXPECT_EQ(scr.GetFirstChild(scr), 0);
  EXPECT_EQ(scr.ToString(), "loeb.3.1");
}

TEST_F(Scr, RangesReadTheSecondPartInTheFirstsScheme) {
  struct {
    const char* text;
    // Here it follows the dash, not the order of the ends: equal ends and even an empty second
    // part still count as a range.
    bool range;
    // The second part is taken as written and not filled up from the first: 2.14-20 leaves the
    // single value 20, not 2.20.
    const char* second;  // its values
    const char* written;
  } cases[] = {
      {"BIBLE.43.3.16-43.3.18", true, "43.3.18", "bible.43.3.16-43.3.18"},
      {"LOEB.2.14-20", true, "20", "loeb.2.14-20"},
      {"LOEB.2.14-2.14", true, "2.14", "loeb.2.14"},  // equal ends write one reference
      {"LOEB.2.14", false, "", "loeb.2.14"},
      {"LOEB.2.14-", true, "", "loeb.2.14-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CExtScrRange range;
    EXPECT_EQ(range.Parse(c.text), 0);
    EXPECT_EQ(range.IsRange(), c.range);
    EXPECT_EQ(range.GetSecond().FieldsToString(), c.second);
    EXPECT_EQ(range.ToString(), c.written);
  }
  CExtScrRange range(u"LOEB.2.14");
  // A single reference parses well but is not a valid range, because the second end has no values
  // yet.
  EXPECT_FALSE(range.IsValid());
  range.Extend(parsed("LOEB.2.20"));
  EXPECT_TRUE(range.IsRange());
  EXPECT_EQ(range.ToString(), "loeb.2.14-2.20");
  range.Extend(parsed("LOEB.2.10"));  // not after the first
  EXPECT_FALSE(range.IsRange());
  EXPECT_TRUE(range.IsValid());  // both still hold two values of a scheme
  // By its numbers 2.30 lies after 2.14, but it belongs to another scheme and so cannot make a
  // range.
  range.Extend(parsed("SECT.2.30"));
  EXPECT_FALSE(range.IsRange());
  // The new first end has one value where two were held before, and the text shows nothing of the
  // earlier second end.
  range.AssignFirst(parsed("LOEB.1"));
  EXPECT_FALSE(range.IsValid());
  EXPECT_EQ(range.ToString(), "loeb.1");
}

TEST_F(Scr, CompactCompletenessAndFormat) {
  CScr scr;
  EXPECT_EQ(scr.GetCompleteness(), CScr::kNoScheme);
  scr.SetScheme(loeb());
  EXPECT_EQ(scr.GetCompleteness(), CScr::kNoValues);
  // The marker text shows that formatting a reference without values leaves the output string
  // alone instead of emptying it.
  std::string out = "kept";
  scr.Format(out, 0);
  EXPECT_EQ(out, "kept");
  scr.AppendField(2);
  EXPECT_EQ(scr.GetCompleteness(), CScr::kPartial);
  scr.AppendField(14);
  EXPECT_EQ(scr.AppendField(3), 3);
  EXPECT_EQ(scr.GetCompleteness(), CScr::kComplete);
  // An index outside the values, on either side, reads as 0. A result of 0 therefore does not
  // prove that the field exists.
  EXPECT_EQ(scr.GetField(3), 0u);
  EXPECT_EQ(scr.GetField(-1), 0u);
  scr.Format(out, CScr::kFormatDisplayName);
  EXPECT_EQ(out, "Loeb Classical Library.2.14.3");
  scr.Format(out, CScr::kFormatKeyName);
  EXPECT_EQ(out, "LOEB.2.14.3");
  // With both flags set the display name wins; the two names are not joined.
  scr.Format(out, CScr::kFormatDisplayName | CScr::kFormatKeyName);
  EXPECT_EQ(out, "Loeb Classical Library.2.14.3");
  scr.Format(out, 0);
  EXPECT_EQ(out, "2.14.3");
  // A fourth value is stored although the scheme has three fields. Only the output is cut to the
  // scheme, which is why the text stays 2.14.3 while the copy at the end still counts four values.
  scr.AppendField(9);
  EXPECT_EQ(scr.GetCompleteness(), CScr::kTooManyValues);
  scr.Format(out, 0);
  EXPECT_EQ(out, "2.14.3");

  CExtScr ext(scr, 2);
  EXPECT_EQ(ext.ToString(), "loeb.2.14");
  // This counts the fields of the scheme, 3, and not the two values copied. The compact class uses
  // the same method name for the values it holds.
  EXPECT_EQ(ext.GetFieldCount(), 3);
  EXPECT_EQ(CExtScr(scr, 99).GetValueCount(), 4);
}

TEST_F(Scr, ParsesCompactText) {
  CScr scr;
  // Prefixes choose the base: 0x1f is 31 and 010 is octal 8.
  EXPECT_TRUE(scr.ParseText("LOEB.0x1f.010.7", CScr::kWithSchemeName));
  EXPECT_EQ(scr.GetScheme(), loeb());
  EXPECT_EQ(std::vector<std::uint32_t>({scr.GetField(0), scr.GetField(1), scr.GetField(2)}),
            (std::vector<std::uint32_t>{31, 8, 7}));
  EXPECT_TRUE(scr.ParseText("SECT,4,5", CScr::kWithSchemeName));  // "," when there is no "."
  EXPECT_EQ(scr.GetScheme(), sect());
  EXPECT_EQ(scr.GetFieldCount(), 2);
  // The x ends the number but does not fail the parse, so the second value is 5.
  EXPECT_TRUE(scr.ParseText("12.5x", 0));  // no scheme name: the scheme stays
  EXPECT_EQ(scr.GetScheme(), sect());
  EXPECT_EQ(scr.GetField(1), 5u);
  EXPECT_TRUE(scr.ParseText("1..2", 0));  // an empty field empties the values
  EXPECT_EQ(scr.GetFieldCount(), 0);
  // An unknown name, an empty one, one of 21 characters, and a key in lower case. The last is
  // refused because the key is matched exactly here, whereas the CExtScr parser accepts loeb.
  for (const char* bad : {"NOSUCH.1", ".1.2", "ABCDEFGHIJKLMNOPQRSTU.1", "loeb.1"}) {
    // Each bad text gets a fresh reference with a scheme and one value, since a refused text must
    // change neither.
    CScr kept;
    kept.SetScheme(sect());
    kept.AppendField(3);
    EXPECT_FALSE(kept.ParseText(bad, CScr::kWithSchemeName)) << bad;
    EXPECT_EQ(kept.GetScheme(), sect());
    EXPECT_EQ(kept.GetFieldCount(), 1);
  }
}

// One malformed record, shared by the memory and the file test so that both readers are held to
// the same limits.
struct CompactCase {
  const char* name;
  // Holds the name, the values, then an optional name length and value count that replace the true
  // ones. An empty first entry writes no name at all.
  CompactScrSpec spec;
  int flags;
  const char* log;  // the line logged when read from a file; empty: none
};

std::vector<CompactCase> badCompactForms() {
  // A name must have 1 to 20 characters and a record 1 to 64 values, so the cases sit just outside
  // at 0, 21 and 65. The message says "exceeds 64" for a count of 0 as well. The last case claims
  // three values but carries two.
  return {
      {"NameLengthZero", {std::string(""), {1, 2}, {}, {}}, CScr::kWithSchemeName,
       "The length of scheme name to be read is not valid: 0 characters"},
      {"NameLength21", {std::string(21, 'L'), {1, 2}, {}, {}}, CScr::kWithSchemeName,
       "The length of scheme name to be read is not valid: 21 characters"},
      {"NameLengthPastTheData", {std::string("LOEB"), {}, std::uint16_t{400}, std::uint16_t{0}}, CScr::kWithSchemeName,
       "The length of scheme name to be read is not valid: 400 characters"},
      {"CountZero", {std::string("LOEB"), {}, {}, {}}, CScr::kWithSchemeName, "SR field count (0) exceeds 64"},
      {"Count65", {{}, std::vector<std::uint32_t>(65, 1), {}, {}}, 0, "SR field count (65) exceeds 64"},
      {"CountPastTheData", {{}, {1, 2}, {}, std::uint16_t{3}}, 0, ""},
  };
}

TEST_F(Scr, CompactFormFromMemory) {
  CScr scr;
  const auto named = compactScr({std::string("LOEB"), {2, 14, 3}, {}, {}});
  // The result is the number of bytes used, so a caller can step to the next record; 0 means
  // failure.
  EXPECT_EQ(scr.ReadFromMemory(named.data(), named.size(), CScr::kWithSchemeName), named.size());
  EXPECT_EQ(scr.GetScheme(), loeb());
  EXPECT_EQ(scr.GetField(2), 3u);
  const auto bare = compactScr({{}, {7, 8}, {}, {}});
  EXPECT_EQ(scr.ReadFromMemory(bare.data(), bare.size(), 0), bare.size());
  EXPECT_EQ(scr.GetScheme(), loeb());  // without a name the scheme stays
  EXPECT_EQ(scr.GetFieldCount(), 2);

  std::vector<CompactCase> cases = badCompactForms();
  // Added only here because the readers differ: from memory an unknown scheme fails and changes
  // nothing, while from a file the record is still read, without a scheme.
  cases.push_back({"UnknownScheme", {std::string("NOSUCH"), {1}, {}, {}}, CScr::kWithSchemeName, ""});
  for (const CompactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = compactScr(c.spec);
    CScr kept;
    kept.SetScheme(sect());
    kept.AppendField(5);
    EXPECT_EQ(kept.ReadFromMemory(bytes.data(), bytes.size(), c.flags), 0u);
    EXPECT_EQ(kept.GetScheme(), sect());
    EXPECT_EQ(kept.GetFieldCount(), 1);
    EXPECT_EQ(kept.GetField(0), 5u);
  }
  // Every shortened record fails the same way.
  for (std::size_t length = 0; length < named.size(); ++length)
    EXPECT_EQ(scr.ReadFromMemory(named.data(), length, CScr::kWithSchemeName), 0u) << length;
  // A null pointer is refused even when the length claims ten bytes.
  EXPECT_EQ(scr.ReadFromMemory(nullptr, 10, 0), 0u);
}

TEST_F(Scr, CompactFormFromAFile) {
  // The vector passed in is often a temporary; it lives until the call ends, which outlasts the
  // file object reading from it.
  const auto read = [](CScr& scr, const std::vector<std::uint8_t>& bytes, int flags) {
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    return scr.ReadFromFile(file, flags);
  };
  CScr scr;
  EXPECT_TRUE(read(scr, compactScr({std::string("SECT"), {4, 5}, {}, {}}), CScr::kWithSchemeName));
  EXPECT_EQ(scr.GetScheme(), sect());
  EXPECT_EQ(scr.GetField(1), 5u);
  {
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    EXPECT_TRUE(read(scr, compactScr({std::string("NOSUCH"), {1}, {}, {}}), CScr::kWithSchemeName));
    EXPECT_NE(log.text().find("Scheme NOSUCH not loaded"), std::string::npos) << log.text();
    EXPECT_EQ(scr.GetScheme(), nullptr);  // read on without a scheme
    EXPECT_EQ(scr.GetFieldCount(), 1);
  }
  for (const CompactCase& c : badCompactForms()) {
    SCOPED_TRACE(c.name);
    CScr kept;
    kept.SetScheme(sect());
    kept.AppendField(5);
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    // A bad length or count is logged and returns false, but values running past the end surface
    // as an exception from the file layer. Callers have to be ready for both.
    try {
      EXPECT_FALSE(read(kept, compactScr(c.spec), c.flags));
      EXPECT_NE(log.text().find(c.log), std::string::npos) << log.text();
    } catch (const io::OverrunError&) {
      EXPECT_STREQ(c.log, "");  // the values pass the end of the file
    }
    // Checked after either way of failing, so the exception too must leave the reference
    // unchanged.
    EXPECT_EQ(kept.GetScheme(), sect());
    EXPECT_EQ(kept.GetFieldCount(), 1);
  }
}

TEST_F(Scr, BibleScriptureReferencesHaveNoNumberHere) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const refs::CExtRef ref = parsed("BIBLE.64.3.16").ToExtRef();
  EXPECT_EQ(ref.GetNumber(), 0);
  EXPECT_NE(log.text().find("***  PORT: "), std::string::npos) << log.text();
}

TEST_F(Scr, ArrayOwnsItsReferences) {
  refs::CScrArray2 list;
  EXPECT_EQ(list.GetObjectType(), MFCObjectType::ScrArray2);
  for (std::uint32_t i = 1; i <= 3; ++i) {
    auto scr = std::make_unique<CScr>();
    scr->AppendField(i);
    // Add takes ownership and returns the index of the new entry, so the first one, holding 1,
    // gives 0.
    EXPECT_EQ(list.Add(std::move(scr)), static_cast<int32_t>(i - 1));
  }
  EXPECT_EQ(list.ScrAt(2).GetField(0), 3u);
  list.RemoveAllScrs();  // the sanitizer build reports a leak or a double free
  EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(Scr, NavigationArrayIsItsOwnKindAndOwnsItsReferences) {
  auto list = std::make_unique<refs::CNavScrArray>();
  EXPECT_EQ(static_cast<int>(list->GetObjectType()), 69);
  list->Add(std::make_unique<CScr>());
  // Deleted through its base: the sanitizer build reports a leak.
  std::unique_ptr<refs::CScrArray2> base = std::move(list);
  EXPECT_EQ(base->GetSize(), 1);
}

// Each test gets its own temporary folder and its own table, so nothing has to be restored
// afterwards.
class ScrSchemeFolder : public ::testing::Test {
 protected:
  fs::path folder() const { return home_.root() / "QWSystem"; }
  void write(const std::string& file, const ScrSchemeSpec& scheme) {
    vestamar::test::writeFile(folder() / file, scrSchemeFile(scheme));
  }
  // The key stays LOEB, so two such schemes compete for one place in the table, and the display
  // name tells which of them won.
  static ScrSchemeSpec versioned(const std::string& display, std::array<std::uint16_t, 4> version) {
    ScrSchemeSpec scheme = loebScheme();
    scheme.displayName = display;
    scheme.version = version;
    return scheme;
  }

  vestamar::test::TempHome home_;
};

TEST_F(ScrSchemeFolder, NewerVersionsReplaceOlderOnesBadFilesAreSkipped) {
  refs::CScrSchemeTable table;
  // Files are listed in no fixed order: compare each pair in both orders.
  struct {
    std::array<std::uint16_t, 4> first, second;
    const char* kept;
  } cases[] = {{{1, 0, 0, 0}, {1, 0, 0, 0}, "first"},
               {{1, 0, 0, 0}, {1, 0, 0, 1}, "second"},
               {{1, 2, 0, 0}, {1, 1, 9, 9}, "first"},
               {{2, 0, 0, 0}, {1, 9, 9, 9}, "first"}};
  for (const auto& c : cases) {
    auto first = std::make_unique<refs::CScrScheme>();
    auto second = std::make_unique<refs::CScrScheme>();
    const auto load = [](refs::CScrScheme& scheme, const ScrSchemeSpec& spec) {
      const auto bytes = scrSchemeFile(spec);
      input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
      return scheme.Load(file);
    };
    ASSERT_TRUE(load(*first, versioned("first", c.first)));
    ASSERT_TRUE(load(*second, versioned("second", c.second)));
    // Without this the winner of the previous pair would compete with the new one, since all share
    // a key.
    table.RemoveAll();
    EXPECT_TRUE(table.Add(std::move(first)));
    // Returns false when the table keeps the scheme it has. The pointer is moved away in either
    // case, so the outcome is read back through Find.
    EXPECT_EQ(table.Add(std::move(second)), std::string(c.kept) == "second");
    EXPECT_EQ(table.Find("LOEB")->GetDisplayName(), c.kept);
  }

  write("a.VSR", versioned("old", {1, 0, 0, 0}));
  write("b.VSR", versioned("new", {1, 1, 0, 0}));
  write("c.VSR", twoFieldScheme());
  vestamar::test::writeFile(folder() / "bad.VSR", std::string("not a scheme"));
  ScrSchemeSpec tooMany = twoFieldScheme();
  tooMany.keyName = "MANY";
  // The file claims a million fields but carries two. The count has to be checked against the data
  // before it is relied on, and the log line asserted below names it.
  tooMany.fieldCount = 1'000'000;
  write("many.VSR", tooMany);
  // A well-formed file that holds only a version chunk and no scheme; it must not add to the
  // count.
  vestamar::test::ChunkFileWriter empty("VSRF");
  empty.root().add(vestamar::test::ChunkSpec("fver", "", {1, 0, 0, 0, 0, 0, 0, 0}));
  vestamar::test::writeFile(folder() / "empty.VSR", empty.build());

  CapturedLog log(1);
  EXPECT_EQ(table.Load(folder()), 2);
  EXPECT_EQ(table.Find("LOEB")->GetDisplayName(), "new");
  EXPECT_NE(table.Find("SECT"), nullptr);
  const std::string text = log.text();
  for (const char* file : {"bad.VSR", "many.VSR"})
    EXPECT_NE(text.find("Skipped scripture scheme " + (folder() / file).string() + ": "), std::string::npos) << text;
  EXPECT_NE(text.find("field count 1000000 exceeds the data"), std::string::npos) << text;
}

TEST_F(ScrSchemeFolder, WithoutFilesNothingLoads) {
  CapturedLog log(1);
  refs::CScrSchemeTable table;
  // An empty result is reported by the count 0 and a log line, not by an exception.
  EXPECT_EQ(table.Load(folder()), 0);
  EXPECT_NE(log.text().find("Missing .VSR files from Application Support folder"), std::string::npos);
}

TEST(ScrSchemeReader, EveryTruncationFailsCleanly) {
  ScrSchemeSpec spec = loebScheme();
  const std::vector<std::uint8_t> data = vestamar::test::scrSchemeData(spec);
  // Stops one byte short of the full data, so each length cuts something off.
  for (std::size_t length = 0; length < data.size(); ++length) {
    SCOPED_TRACE(length);
    vestamar::test::ChunkFileWriter writer("VSRF");
    // The file is built around the shortened data, so the cut lies inside the scheme itself and
    // its reader has to notice it.
    writer.root().add(vestamar::test::ChunkSpec("scrs", "", {data.begin(), data.begin() + static_cast<long>(length)}));
    const auto bytes = writer.build();
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    refs::CScrScheme scheme;
    EXPECT_THROW(scheme.Load(file), std::exception);
    // After the exception no fields may remain, or a half-read scheme would look usable.
    EXPECT_EQ(scheme.GetFieldCount(), 0);
  }
  // The first field claims 100 labels but has two. Unlike the truncations, which may throw any
  // standard exception, this must be reported as a format error.
  spec.fields[0].labelCount = 100;
  const auto bytes = scrSchemeFile(spec);
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  refs::CScrScheme scheme;
  EXPECT_THROW(scheme.Load(file), refs::MapFormatError);
}

}  // namespace
