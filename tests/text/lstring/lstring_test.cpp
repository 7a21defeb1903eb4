/*
 * Checks CLString in its two forms, 8-bit text tagged with a character set and UTF-16 text,
 * against a small language file generated for each test. LStringTest writes that file and loads it
 * before the test body runs, so the language ids, casing pairs, mark types and font map used below
 * all come from its SetUp. The tests go from construction and appending through buffer access,
 * editing and conversion to font-mapped text and the stored form. Many are tables of cases that
 * compare the resulting characters, and often the tag, the language id or the buffer as well. The
 * last test covers operations that leave the text alone and log a notice.
 */
#include "text/lstring/lstring.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/util/op.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/language_file_fixture.h"
#include "text/text_test_helpers.h"

namespace {

using texttest::Chars;
using texttest::PortNotices;
using langtest::LanguageFileContents;
using langtest::LanguageFileTest;
using langtest::Record;
using vestamar::test::ByteWriter;
using vestamar::test::FontMapFields;
using vestamar::test::TranslationTableFields;
using LStringMemory = input::MemFile<util::op::Noop>;

constexpr int kLStringEnglish = 1033;
constexpr int kLStringGreek = 0x0408;
constexpr int kGreekDialect = 0x0808;   // in Greek's dialect group
constexpr int kLStringHebrew = 0x040D;  // right to left
constexpr int kThai = 0x041E;           // character set 0x0E
constexpr int kCyrillic = 0x0419;       // character set 0x04
constexpr int kHindi = 0x0439;          // left to right with its own output ordering

constexpr std::uint16_t kLStringWideOutput = 2;

// Decoding table from single bytes to one unit each; keys ascending.
TranslationTableFields BytesToUnits(const std::map<char, char16_t>& pairs) {
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> keys;
  for (auto [byte, unit] : pairs) {
    // Each unit is stored low byte first, so 0x03B1 becomes the bytes B1 03. The map hands its
    // keys over in char order, which equals byte order for the ASCII keys that SymbolMap() passes.
    keys.push_back({static_cast<std::uint8_t>(byte),
                    {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)}});
  }
  return TranslationTableFields::flat(kLStringWideOutput, keys);
}

// "a" alpha, "b" beta, "k" kaf, "m" mem, "<" and ">" the right-to-left
// override and its end.
FontMapFields SymbolMap() {
  FontMapFields map("QWS System Symbols");
  // The first table decodes bytes to units and the second encodes units to bytes. The two override
  // controls are only in the first, so they can be read from mapped text but have no byte to go
  // back to. Characters in neither table, such as the space and "x", are expected to pass through
  // unchanged.
  map.tables = std::make_pair(
      BytesToUnits({{'<', 0x202E}, {'>', 0x202C}, {'a', 0x03B1}, {'b', 0x03B2}, {'k', 0x05DB}, {'m', 0x05DE}}),
      TranslationTableFields::unitsToBytes({{0x03B1, 'a'}, {0x03B2, 'b'}, {0x05DB, 'k'}, {0x05DE, 'm'}}));
  return map;
}

// Supplies the language table that the string operations consult. Each record differs in one
// property that some test depends on: the dialect's group, Hebrew's direction, the character sets
// of Thai and Russian, and Hindi's output ordering. Changing a record therefore changes the
// expected values of the tests that use its id.
class LStringTest : public LanguageFileTest {
 protected:
  void SetUp() override {
    LanguageFileContents contents;
    contents.fontMaps.push_back(SymbolMap());
    contents.languages.push_back(Record(kLStringEnglish, kLStringEnglish, "English"));
    contents.languages.push_back(Record(kLStringGreek, kLStringGreek, "Greek"));
    contents.languages.push_back(Record(kGreekDialect, kLStringGreek, "Greek Dialect"));
    contents.languages.push_back(Record(kLStringHebrew, kLStringHebrew, "Hebrew", {}, 2));
    auto thai = Record(kThai, kThai, "Thai");
    thai.charSet = 0x0E;
    contents.languages.push_back(thai);
    auto cyrillic = Record(kCyrillic, kCyrillic, "Russian");
    cyrillic.charSet = 0x04;
    contents.languages.push_back(cyrillic);
    auto hindi = Record(kHindi, kHindi, "Hindi");
    hindi.outputOrdering = "Devanagari";
    contents.languages.push_back(hindi);
    // Two marks of different types, so that SkipMarks() is tested on a run that mixes them.
    contents.types = {{0x0300, 1}, {0x05B0, 2}};
    // (upper, lower): upper-casing sorted by lower, lower-casing by upper.
    contents.upperCasing = {{'A', 'a'}, {'B', 'b'}, {0xC9, 0xE9}, {0x0391, 0x03B1}};
    contents.lowerCasing = {{'A', 'a'}, {'B', 'b'}, {0xC9, 0xE9}, {0x0391, 0x03B1}};
    // The file has to be in place before load(), which fills the table from it.
    install(contents);
    load();
  }

  // The generated file holds a single font map, so index 0 is the map from SymbolMap(). The count
  // check catches a map added to SetUp() or left over from another test, either of which could
  // make index 0 ambiguous.
  static CUnicodeFontMap* Symbols() {
    EXPECT_EQ(1u, fontmap::FontMapCount());
    return fontmap::FontMapAt(0);
  }
};

// --- Construction, assignment and appending ---

TEST_F(LStringTest, ConstructionSetsFormAndLanguage) {
  const CLString empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(0, empty.GetTag());
  EXPECT_EQ(kLStringEnglish, empty.GetLangId());
  EXPECT_EQ(nullptr, empty.GetBuffer());

  const CLString bytes("abc");
  EXPECT_FALSE(bytes.IsUnicode());
  EXPECT_EQ(3, bytes.GetLength());
  EXPECT_EQ(3, bytes.GetByteLength());
  EXPECT_EQ(u"abc", Chars(bytes));

  // The count of 1 wins over the two units supplied, so only alpha is taken. Its byte length is 2
  // because lengths in characters and in bytes differ for UTF-16.
  const CLString greek(kLStringGreek, u"\u03B1\u03B2", 1);
  EXPECT_TRUE(greek.IsUnicode());
  EXPECT_EQ(kLStringGreek, greek.GetLangId());
  EXPECT_EQ(u"\u03B1", Chars(greek));
  EXPECT_EQ(2, greek.GetByteLength());

  CLString copy(greek);
  EXPECT_NE(copy.GetBuffer(), greek.GetBuffer());
  EXPECT_EQ(u"\u03B1", Chars(copy));
  EXPECT_EQ(kLStringGreek, copy.GetLangId());
  copy += u'\u03B2';
  EXPECT_EQ(u"\u03B1", Chars(greek)) << "the copy has a buffer of its own";
}

TEST_F(LStringTest, EmptyingResetsTheLanguage) {
  // A zero in the first unit makes the string empty even though the count of 2 reaches past it to
  // the "a".
  const char16_t zeroFirst[] = {0, u'a', 0};
  struct Case {
    const char* name;
    int count;
    const char16_t* units;
  };
  const Case cases[] = {{"count 0", 0, u"ab"}, {"first unit 0", 2, zeroFirst}, {"null", 3, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLString s(kLStringGreek, u"\u03B1");
    s.SetUnicode(c.count, c.units);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(nullptr, s.GetBuffer());
    EXPECT_EQ(kLStringEnglish, s.GetLangId());
    EXPECT_EQ(0, s.GetTag());
  }
  // A non-empty assignment keeps the language.
  CLString s(kLStringGreek, u"\u03B1");
  s.SetUnicode(u"\u03B3\u03B4");
  EXPECT_EQ(kLStringGreek, s.GetLangId());
  EXPECT_EQ(u"\u03B3\u03B4", Chars(s));
}

TEST_F(LStringTest, EightBitCharactersCarryTheirCharacterSet) {
  CLString s;
  // The result counts the terminator: five bytes of text give 6, and the null text below gives 1.
  // Each character is the tag as high byte with the stored byte as low byte, so 0x0E and 0xA1 read
  // back as 0x0EA1.
  EXPECT_EQ(6, s.SetText(kThai, "ab\xA1\xFF\x01"));
  EXPECT_EQ(0x0E, s.GetTag());
  EXPECT_EQ(kThai, s.GetLangId());
  EXPECT_EQ(u"\u0E61\u0E62\u0EA1\u0EFF\u0E01", Chars(s));
  EXPECT_EQ(0x0EA1, s[2]);

  EXPECT_EQ(1, s.SetText(kLStringGreek, nullptr));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(kLStringEnglish, s.GetLangId());
}

TEST_F(LStringTest, SetBytesRules) {
  struct Case {
    const char* name;
    int n;
    const char* bytes;
    int length;
  };
  // The count is 4, but the zero in second place cuts the text to the single "x".
  const char secondZero[] = {'x', 0, 'y', 'z'};
  const Case cases[] = {
      {"whole", 3, "abc", 3}, {"count 0", 0, "abc", 0},   {"first byte 0", 3, "\0bc", 0},
      {"second byte 0", 4, secondZero, 1}, {"one byte", 1, "q", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLString s;
    s.SetLanguage(kCyrillic);
    s.SetBytes(c.n, c.bytes);
    EXPECT_EQ(c.length, s.GetLength());
    if (c.length > 0) {
      EXPECT_EQ(0x04, s.GetTag());
      EXPECT_EQ(kCyrillic, s.GetLangId());
      // The tag 0x04 forms the high byte, so "a" (0x61) reads as 0x0461. The cast to an unsigned
      // byte keeps a byte above 0x7F from spreading its sign into the high byte.
      EXPECT_EQ(static_cast<char16_t>(0x0400 | static_cast<std::uint8_t>(c.bytes[0])), s.GetAt(0));
    } else {
      // An empty result drops the language set just before, as it does for SetUnicode().
      EXPECT_EQ(kLStringEnglish, s.GetLangId());
    }
  }
}

TEST_F(LStringTest, CharAssignmentSignExtendsAndLogsThePortNotice) {
  captureLog();
  CLString s;
  s.SetLanguage(kLStringGreek);
  // As a signed char 0xE9 is -23, which widens to the unit 0xFFE9 and not to 0x00E9. The string
  // ends up as UTF-16 but keeps the language it was given.
  s = static_cast<char>(0xE9);
  EXPECT_TRUE(s.IsUnicode());
  EXPECT_EQ(u"\uFFE9", Chars(s));
  EXPECT_EQ(kLStringGreek, s.GetLangId());
  EXPECT_NE(std::string::npos, logText().find("***  PORT: ")) << logText();
}

TEST_F(LStringTest, AppendingCharacters) {
  captureLog();
  struct Case {
    const char* name;
    CLString start;
    char16_t unit;
    std::u16string chars;
    bool unicode;
  };
  std::vector<Case> cases;
  cases.push_back({"empty takes the unit", CLString(), u'\u05D0', u"\u05D0", true});
  cases.push_back({"zero does nothing", CLString("ab"), 0, u"ab", false});
  // Whether an 8-bit string can take a unit depends on the unit's high byte. For "c" (0x0063) it
  // is 0 and equals the tag of "ab", so one byte is added; for alpha (0x03B1) it is 3, so the
  // whole string is widened first.
  cases.push_back({"same character set stays 8-bit", CLString("ab"), u'c', u"abc", false});
  cases.push_back({"other character set widens", CLString("ab"), u'\u03B1', u"ab\u03B1", true});
  cases.push_back({"UTF-16 appends", CLString(u"\u03B1"), u'\u03B2', u"\u03B1\u03B2", true});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start += c.unit;
    EXPECT_EQ(c.chars, Chars(c.start));
    EXPECT_EQ(c.unicode, c.start.IsUnicode());
  }

  CLString bytes("ab");
  bytes += 'c';
  EXPECT_EQ(u"abc", Chars(bytes));
  CLString wide(u"\u03B1");
  wide += 'c';
  EXPECT_EQ(u"\u03B1", Chars(wide)) << "8-bit characters are not appended to UTF-16 text";
  EXPECT_NE(std::string::npos, logText().find("***  PORT: "));
}

TEST_F(LStringTest, AppendingStrings) {
  CLString cyrillic;
  cyrillic.SetText(kCyrillic, "ab");
  CLString english("cd");
  // Only the language id is Greek here. The bytes still belong to character set 0, so they widen
  // to plain "cd", while the Cyrillic bytes 0x61 and 0x62 widen to 0x0461 and 0x0462.
  english.SetLanguage(kLStringGreek);

  // Other tag: both sides go to UTF-16 through their own character sets, and
  // the receiver keeps its language.
  CLString mixed(cyrillic);
  mixed += english;
  EXPECT_TRUE(mixed.IsUnicode());
  EXPECT_EQ(u"\u0461\u0462cd", Chars(mixed));
  EXPECT_EQ(kCyrillic, mixed.GetLangId());
  EXPECT_EQ(u"cd", Chars(english));
  EXPECT_FALSE(english.IsUnicode()) << "the other string is converted on a copy";

  // Same tag: bytes appended as they stand.
  CLString same(cyrillic);
  same += cyrillic;
  EXPECT_FALSE(same.IsUnicode());
  EXPECT_EQ(u"\u0461\u0462\u0461\u0462", Chars(same));

  // Appending to itself, growing the buffer on the way.
  CLString self(u"xyz");
  // Five doublings of 3 units give 3 * 32 = 96. Source and receiver share one buffer, so a source
  // pointer taken before the buffer grows would be stale if growing moved it.
  for (int i = 0; i < 5; ++i) self += self;
  EXPECT_EQ(96, self.GetLength());
  EXPECT_EQ(u"xyzxyz", Chars(self).substr(0, 6));

  // An empty receiver becomes a copy, language included.
  CLString empty;
  empty += cyrillic;
  EXPECT_EQ(kCyrillic, empty.GetLangId());
  EXPECT_EQ(0x04, empty.GetTag());
}

// --- Buffer access ---

TEST_F(LStringTest, WritersFillTheBufferThenRelease) {
  CLString s(u"ab");
  // The size passed to GetBuffer() and the capacity are in bytes, so 20 bytes hold ten units.
  // After writing directly, the caller must release the buffer so that the length matches the
  // content again.
  auto* units = static_cast<char16_t*>(s.GetBuffer(20));
  EXPECT_GE(s.GetCapacity(), 20);
  EXPECT_EQ(u"ab", Chars(s)) << "growth keeps the content";
  units[2] = u'c';
  units[3] = 0;
  // With -1 the length is found by looking for the zero unit, which is why the test writes one
  // after "c".
  s.ReleaseUnicodeBuffer(-1);
  EXPECT_EQ(u"abc", Chars(s));

  units = static_cast<char16_t*>(s.GetBuffer(8));
  units[0] = u'z';
  // An explicit count sets the length and writes the terminator itself: the "b" still standing in
  // units[1] is overwritten with 0.
  s.ReleaseUnicodeBuffer(1);
  EXPECT_EQ(u"z", Chars(s));
  EXPECT_EQ(0, units[1]);

  s.ReleaseUnicodeBuffer(0);
  EXPECT_EQ(nullptr, s.GetBuffer());

  // Without a zero unit the length stops at the capacity.
  CLString full;
  units = static_cast<char16_t*>(full.GetBuffer(4));
  // Fills each unit of the capacity, leaving no zero to find. The capacity is halved because it
  // counts bytes.
  for (int i = 0; i < full.GetCapacity() / 2; ++i) units[i] = u'q';
  full.ReleaseUnicodeBuffer(-1);
  EXPECT_EQ(full.GetCapacity() / 2, full.GetLength());

  CLString bytes("ab");
  // Growing from 2 to 4 bytes keeps the "ab" at the front. Index 5 is the second byte after the
  // content, so this checks that the terminator is wide enough for a UTF-16 unit even on 8-bit
  // text.
  bytes.SetByteLength(4);
  EXPECT_EQ(4, bytes.GetByteLength());
  EXPECT_EQ('a', static_cast<const char*>(bytes.GetBuffer())[0]);
  EXPECT_EQ(0, static_cast<const char*>(bytes.GetBuffer())[5]);
  bytes.SetByteLength(0);
  EXPECT_EQ(nullptr, bytes.GetBuffer());

  CLString set;
  auto* raw = static_cast<char*>(set.GetBufferSetLength(3));
  EXPECT_EQ(3, set.GetByteLength());
  EXPECT_EQ(0, raw[3]);
}

TEST_F(LStringTest, CompareBytesStopsAtAZeroByte) {
  // The last argument is a limit in bytes. The strings differ in their second byte, so a limit of
  // 4 sees the difference and a limit of 1 does not.
  EXPECT_LT(CLString::CompareBytes(CLString("ab"), CLString("ac"), 4), 0);
  EXPECT_EQ(0, CLString::CompareBytes(CLString("ab"), CLString("ac"), 1));
  // As UTF-16 the first zero byte (the high byte of 'a') ends the comparison.
  EXPECT_EQ(0, CLString::CompareBytes(CLString(u"ab"), CLString(u"ac"), 4));
  EXPECT_EQ(0, CLString::CompareBytes(CLString(), CLString(), 4));
}

// --- Editing ---

TEST_F(LStringTest, EditingClipsToTheText) {
  struct Case {
    const char* name;
    void (*edit)(CLString&);
    std::u16string chars;
    bool emptied;  // back to the empty state (no buffer)
  };
  // A range is cut to the part that overlaps the text. Delete(-2, 3) covers positions -2 to 0 and
  // so removes only the "a", and Delete(4, 10) removes just "ef". A start past the end leaves
  // Delete() without effect but makes Crop() empty the string, since nothing of the text lies in
  // the range to be kept.
  const Case cases[] = {
      {"Delete middle", [](CLString& s) { s.Delete(1, 2); }, u"adef", false},
      {"Delete to the end", [](CLString& s) { s.Delete(4, 10); }, u"abcd", false},
      {"Delete all from 0", [](CLString& s) { s.Delete(0, 6); }, u"", true},
      {"Delete count 0", [](CLString& s) { s.Delete(1, 0); }, u"abcdef", false},
      {"Delete past the end", [](CLString& s) { s.Delete(7, 1); }, u"abcdef", false},
      {"Delete before the start", [](CLString& s) { s.Delete(-2, 3); }, u"bcdef", false},
      {"Crop", [](CLString& s) { s.Crop(2, 3); }, u"cde", false},
      {"Crop clipped", [](CLString& s) { s.Crop(4, 9); }, u"ef", false},
      {"Crop past the end", [](CLString& s) { s.Crop(7, 1); }, u"", true},
      {"CropFrom", [](CLString& s) { s.CropFrom(3); }, u"def", false},
      {"Truncate", [](CLString& s) { s.Truncate(2); }, u"ab", false},
      {"Truncate past the end", [](CLString& s) { s.Truncate(40); }, u"abcdef", false},
  };
  // The same positions must give the same characters in both forms, which holds only if the edits
  // count characters and not bytes.
  for (const bool wide : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wide ? " (UTF-16)" : " (8-bit)"));
      CLString s = wide ? CLString(u"abcdef") : CLString("abcdef");
      c.edit(s);
      EXPECT_EQ(c.chars, Chars(s));
      EXPECT_EQ(c.emptied, s.GetBuffer() == nullptr);
      if (!c.emptied) {
        EXPECT_EQ(wide, s.IsUnicode());
      }
    }
  }
}

// Positions between the character count and the byte length of UTF-16 text
// used to pass the check and cut outside the content.
TEST_F(LStringTest, DeleteOnUnicodeChecksThePositionInCharacters) {
  // The four characters take 8 bytes. Positions 2 and 3 remove one character, while 4 to 9 lie
  // outside the text and must leave it whole, including 4 to 7, which would still be inside if
  // measured in bytes.
  for (int pos = 2; pos <= 9; ++pos) {
    SCOPED_TRACE(pos);
    CLString s(u"abcd");
    s.Delete(pos, 1);
    if (pos < 4) {
      EXPECT_EQ(3, s.GetLength());
    } else {
      EXPECT_EQ(u"abcd", Chars(s));
    }
    EXPECT_EQ(0, static_cast<const char16_t*>(s.GetBuffer())[s.GetLength()]);
  }
}

TEST_F(LStringTest, MidCopiesWithLanguageAndTag) {
  CLString cyrillic;
  cyrillic.SetText(kCyrillic, "abcdef");
  // Starts with other content in UTF-16 form, so the checks show that Mid() replaces the form,
  // language and tag of its target as well as the characters.
  CLString out(u"old");
  cyrillic.Mid(1, 3, out);
  EXPECT_EQ(u"\u0462\u0463\u0464", Chars(out));
  EXPECT_EQ(kCyrillic, out.GetLangId());
  EXPECT_EQ(0x04, out.GetTag());
  EXPECT_EQ(u"\u0465\u0466", Chars(cyrillic.Mid(4, 10)));
  cyrillic.Mid(7, 1, out);
  EXPECT_EQ(nullptr, out.GetBuffer());
  cyrillic.Mid(6, out);
  EXPECT_EQ(nullptr, out.GetBuffer());
  cyrillic.Mid(2, out);
  EXPECT_EQ(4, out.GetLength());
  // Into itself.
  cyrillic.Mid(2, 2, cyrillic);
  EXPECT_EQ(u"\u0463\u0464", Chars(cyrillic));
}

TEST_F(LStringTest, TrimmingWhiteSpace) {
  struct Case {
    const char16_t* text;
    int right;
    int left;
    std::u16string rest;
  };
  const Case cases[] = {
      {u"ab  ", 2, 0, u"ab"},
      {u"", 0, 0, u""},
      {u"  a b ", 1, 2, u"a b"},
      {u"   ", 3, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    for (const bool wide : {false, true}) {
      std::string narrow(c.text, c.text + std::u16string(c.text).size());
      CLString s = wide ? CLString(c.text) : CLString(narrow.c_str());
      // The right side is trimmed first, so a string of three blanks reports 3 here and leaves 0
      // for TrimLeft().
      EXPECT_EQ(c.right, s.TrimRight());
      EXPECT_EQ(c.left, s.TrimLeft());
      EXPECT_EQ(c.rest, Chars(s));
      // Asks the string for its form instead of using "wide", because a string trimmed to nothing
      // need not still be UTF-16.
      EXPECT_EQ(static_cast<int>(c.rest.size()) * (s.IsUnicode() ? 2 : 1), s.GetByteLength());
    }
  }
}

TEST_F(LStringTest, WordStartsMarksAndCase) {
  // Positions: "one" is 0 to 2, "two" is 4 to 6, the marks are at 7 and 8, the byte-order mark at
  // 9 and "x" at 10.
  const CLString s(u"one two\u0300\u05B0\uFEFFx");
  int start = -1;
  EXPECT_TRUE(s.FindWordStart(6, true, &start));
  EXPECT_EQ(4, start);
  // Position 4 is itself a word start; with false the search goes on to the word before it. The
  // position 99 below lies past the end and is treated as the end of the text.
  EXPECT_TRUE(s.FindWordStart(4, false, &start));
  EXPECT_EQ(0, start);
  EXPECT_TRUE(s.FindWordStart(99, true, &start));
  EXPECT_EQ(4, start);

  // Grave accent (type 1) and sheva (type 2) are marks; the byte-order mark
  // before the next letter is stepped back over.
  EXPECT_EQ(9, s.SkipMarks(7));
  const CLString bom(u"ab\uFEFFc");
  // Position 3 is already the letter "c", yet the result is 2: a byte-order mark directly before
  // the stopping point is stepped back over even when no mark was skipped.
  EXPECT_EQ(2, bom.SkipMarks(3));
  const CLString marks(u"a\u0300\u05B0b");
  EXPECT_EQ(3, marks.SkipMarks(1));
  EXPECT_EQ(5, s.SkipMarks(5));
  const CLString tail(u"a\u0300");
  EXPECT_EQ(2, tail.SkipMarks(1)) << "stops at the end";

  const CLString upper(u"Ab\u0391");
  EXPECT_TRUE(upper.IsUpper(0));
  EXPECT_FALSE(upper.IsUpper(1));
  EXPECT_TRUE(upper.IsUpper(2));
  // Position 3 is one past the last character and answers false. The 8-bit 0xC9 below is looked up
  // as the unit 0x00C9, through its tag 0.
  EXPECT_FALSE(upper.IsUpper(3));
  EXPECT_TRUE(CLString("\xC9").IsUpper(0));
}

// --- Conversions ---

TEST_F(LStringTest, MakeUnicodeUsesTheGivenCharacterSet) {
  CLString s("a\xE9");
  // The argument supplies the high byte, not the string's own tag, which is 0 here: 0x61 becomes
  // 0x0461 and 0xE9 becomes 0x04E9.
  s.MakeUnicode(0x04);
  EXPECT_TRUE(s.IsUnicode());
  EXPECT_EQ(u"\u0461\u04E9", Chars(s));
  s.MakeUnicode(0x05);
  EXPECT_EQ(u"\u0461\u04E9", Chars(s)) << "UTF-16 content is left alone";
  CLString empty("");
  empty.MakeUnicode(0);
  EXPECT_TRUE(empty.IsUnicode());
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(LStringTest, CaseMappingCompactsEightBitResults) {
  struct Case {
    const char* name;
    CLString in;
    bool upper;
    std::u16string chars;
    std::uint16_t tag;
  };
  CLString cyrillic;
  cyrillic.SetText(kCyrillic, "ab");
  // An 8-bit string returns to 8-bit form only if its mapped units all fit in one byte. The
  // Cyrillic units 0x0461 and 0x0462 have no casing pair and stay as they are, but they are above
  // 0xFF, so that string ends as UTF-16. Text that began as UTF-16 is not narrowed, even when "AB"
  // would fit.
  std::vector<Case> cases;
  cases.push_back({"8-bit upper", CLString("ab\xE9!"), true, u"AB\u00C9!", 0});
  cases.push_back({"8-bit lower", CLString("AB\xC9"), false, u"ab\u00E9", 0});
  cases.push_back({"other set: leaves U+00FF range", cyrillic, true, u"\u0461\u0462", CLString::kUnicodeTag});
  cases.push_back({"UTF-16 stays UTF-16", CLString(u"ab\u03B1"), true, u"AB\u0391", CLString::kUnicodeTag});
  cases.push_back({"UTF-16 in the 8-bit range", CLString(u"ab"), true, u"AB", CLString::kUnicodeTag});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.upper) {
      c.in.MakeUpper();
    } else {
      c.in.MakeLower();
    }
    EXPECT_EQ(c.chars, Chars(c.in));
    EXPECT_EQ(c.tag, c.in.GetTag());
  }
}

TEST_F(LStringTest, ApplyTypography) {
  struct Case {
    const char* name;
    int language;
    const char16_t* in;
    unsigned flags;
    std::u16string out;
  };
  // Flag 2 turns on the apostrophe and symbol substitutions. Final letter forms need flags 2 and 4
  // together, and a language that is right to left or has its own output ordering, which is why
  // Hebrew and Hindi change and English does not. A letter becomes final when no letter follows in
  // its word; points in between are looked past, so kaf, sheva, alef stays and kaf, sheva at the
  // end changes. Pe also needs a letter before it. The pointer and bracket symbols change only
  // when they are the entire text, even with flags 0.
  const Case cases[] = {
      {"apostrophe, English", kLStringEnglish, u"it's", 2, u"it\u2019s"},
      {"apostrophe, Greek", kLStringGreek, u"'", 2, u"\u2019"},
      {"apostrophe, Hebrew", kLStringHebrew, u"a'", 2, u"a\u2019"},
      {"apostrophe without flag 2", kLStringEnglish, u"a'", 4, u"a'"},
      {"always-substituted units", kLStringEnglish, u"\u02BB\u02BD\u200B\uE201\uE204", 2,
       u"\u2018\u201B\uFEFF\u2022\u2013"},
      {"modifier apostrophe, English", kLStringEnglish, u"a\u02BC", 2, u"a\u2019"},
      {"modifier apostrophe, Greek dialect group", kGreekDialect, u"a\u02BC", 2, u"a\u02BC"},
      {"modifier apostrophe inside a Greek run", kLStringEnglish, u"\u0001\u0408a\u02BC", 2, u"\u0001\u0408a\u02BC"},
      {"modifier apostrophe after a run in another language", kLStringEnglish, u"\u0001\u0408a\u0001\u0409\u02BC", 2,
       u"\u0001\u0408a\u0001\u0409\u2019"},
      {"run identifier is not text", kLStringEnglish, u"\u0001\u0027a'", 2, u"\u0001\u0027a\u2019"},
      {"kaf before a space", kLStringHebrew, u"\u05DB \u05DB", 6, u"\u05DA \u05DA"},
      {"kaf before a point and a letter", kLStringHebrew, u"\u05DB\u05B0\u05D0", 6, u"\u05DB\u05B0\u05D0"},
      {"kaf before a point at the end", kLStringHebrew, u"\u05D0\u05DB\u05B0", 6, u"\u05D0\u05DA\u05B0"},
      {"kaf before maqaf", kLStringHebrew, u"\u05DB\u05BE\u05D0", 6, u"\u05DA\u05BE\u05D0"},
      {"mem nun tsadi", kLStringHebrew, u"\u05DE.\u05E0,\u05E6", 6, u"\u05DD.\u05DF,\u05E5"},
      {"pe after a letter", kLStringHebrew, u"\u05D0\u05E4", 6, u"\u05D0\u05E3"},
      {"pe after a separator", kLStringHebrew, u"\u05D0 \u05E4", 6, u"\u05D0 \u05E4"},
      {"final forms need flag 2", kLStringHebrew, u"\u05DB", 4, u"\u05DB"},
      {"final forms need output ordering", kLStringEnglish, u"\u05DB \u03C3", 6, u"\u05DB \u03C3"},
      {"final sigma", kHindi, u"\u03C3\u03C3 \u03C3\u03B1", 6, u"\u03C3\u03C2 \u03C3\u03B1"},
      {"one pointer", kLStringEnglish, u"\u25BA", 0, u"\u25B6"},
      {"one of each lone symbol", kLStringEnglish, u"\u2329", 2, u"\u3008"},
      {"two characters keep the pointer", kLStringEnglish, u"\u25BA\u25C4", 0, u"\u25BA\u25C4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLString s(c.language, c.in);
    // True is expected for each case, including those that leave the text as it was, so the result
    // does not tell whether anything was substituted.
    EXPECT_TRUE(s.ApplyTypography(c.flags));
    EXPECT_EQ(c.out, Chars(s));
  }
  // 8-bit text comes out as UTF-16 through its own character set.
  CLString bytes("it's");
  bytes.ApplyTypography(2);
  EXPECT_TRUE(bytes.IsUnicode());
  EXPECT_EQ(u"it\u2019s", Chars(bytes));
  for (const char16_t lone : {u'\u232A', u'\u25C4'}) {
    CLString s(std::u16string(1, lone).c_str());
    s.ApplyTypography(0);
    EXPECT_EQ(lone == u'\u232A' ? u'\u3009' : u'\u25C0', s.GetAt(0));
  }
}

TEST_F(LStringTest, FoldFinalForms) {
  // The five final letters go back to their ordinary forms, the reverse of what ApplyTypography()
  // does, and the alef at the end has no other form. The language decides whether folding happens
  // at all: sigma folds in a Hebrew string, while a final kaf in an English string stays and the
  // call returns false.
  CLString hebrew(kLStringHebrew, u"\u05DA\u05DD\u05DF\u05E3\u05E5\u05D0");
  EXPECT_TRUE(hebrew.FoldFinalForms());
  EXPECT_EQ(u"\u05DB\u05DE\u05E0\u05E4\u05E6\u05D0", Chars(hebrew));

  CLString sigma(kLStringHebrew, u"\u03C2");
  EXPECT_TRUE(sigma.FoldFinalForms());
  EXPECT_EQ(u"\u03C3", Chars(sigma));

  CLString english(kLStringEnglish, u"\u05DA");
  EXPECT_FALSE(english.FoldFinalForms());
  EXPECT_EQ(u"\u05DA", Chars(english));
}

// --- Font-mapped text ---

TEST_F(LStringTest, MappedTextThroughATableMap) {
  CLString s;
  s.SetLanguage(kLStringGreek);
  // "a" and "b" go through the decoding table. The space and "x" have no entry and are kept as
  // they are. The language set beforehand survives.
  EXPECT_TRUE(s.SetMapped("ab x", Symbols()));
  EXPECT_EQ(u"\u03B1\u03B2 x", Chars(s));
  EXPECT_EQ(kLStringGreek, s.GetLangId());

  char out[16];
  // Start -1 asks for the whole text; otherwise the last two arguments are a start and a count in
  // characters, so 1 and 2 give "b ". The result leaves out the terminator, and the output size
  // includes it, so a size of 3 has room for only "ab".
  EXPECT_EQ(4, s.GetMapped(out, sizeof out, Symbols(), -1));
  EXPECT_STREQ("ab x", out);
  EXPECT_EQ(2, s.GetMapped(out, sizeof out, Symbols(), 1, 2));
  EXPECT_STREQ("b ", out);
  EXPECT_EQ(0, s.GetMapped(out, sizeof out, Symbols(), 1, 0));
  EXPECT_STREQ("", out);
  EXPECT_EQ(2, s.GetMapped(out, 3, Symbols(), -1)) << "cut to the output";
  EXPECT_STREQ("ab", out);
  EXPECT_EQ(1, s.GetMapped(out, sizeof out, Symbols(), 3, 99)) << "count clipped to the text";

  // A null map is the first map of the table.
  EXPECT_TRUE(s.SetMapped("ba", nullptr));
  EXPECT_EQ(u"\u03B2\u03B1", Chars(s));

  // An empty text changes nothing.
  EXPECT_FALSE(s.SetMapped("", Symbols()));
  EXPECT_FALSE(s.SetMapped(nullptr, Symbols()));
  EXPECT_EQ(u"\u03B2\u03B1", Chars(s));

  // 8-bit content is widened through its tag first.
  CLString bytes("x y");
  EXPECT_EQ(3, bytes.GetMapped(out, sizeof out, Symbols(), -1));
  EXPECT_STREQ("x y", out);
  EXPECT_EQ(0, CLString().GetMapped(out, sizeof out, Symbols(), -1));
}

TEST_F(LStringTest, MappedTextThroughTheUtf8Map) {
  CUnicodeFontMap& utf8 = CUnicodeFontMap::Utf8Map();
  for (const int language : {kLStringEnglish, kLStringHebrew}) {
    SCOPED_TRACE(language);
    CLString s;
    s.SetLanguage(language);
    const char* text = "a\xC3\xA9\xD7\x9B\xF0\x9F\x98\x80";  // a, e acute, kaf, an emoji
    EXPECT_TRUE(s.SetMapped(text, &utf8));
    EXPECT_EQ(u"a\u00E9\u05DB\U0001F600", Chars(s));
    char out[32];
    // The sequences take 1 + 2 + 2 + 4 = 9 bytes, although the emoji is two units in the string.
    // The Hebrew pass expects the same order as the English one, so nothing is reversed with this
    // map.
    EXPECT_EQ(9, s.GetMapped(out, sizeof out, &utf8, -1));
    EXPECT_STREQ(text, out);
    // Cut to the output without splitting a sequence.
    EXPECT_EQ(3, s.GetMapped(out, 5, &utf8, -1));
    EXPECT_STREQ("a\xC3\xA9", out);
  }
}

TEST_F(LStringTest, MappedTextInARightToLeftLanguage) {
  CLString s;
  s.SetLanguage(kLStringHebrew);
  // Visual order in: the stretch between the override and its end is
  // reversed and the two controls dropped.
  EXPECT_TRUE(s.SetMapped("a<km>b", Symbols()));
  EXPECT_EQ(u"\u03B1\u05DE\u05DB\u03B2", Chars(s));
  char out[16];
  // Logical order out: the characters reversed.
  EXPECT_EQ(4, s.GetMapped(out, sizeof out, Symbols(), -1));
  EXPECT_STREQ("bkma", out);

  // Without the language step the controls stay.
  EXPECT_TRUE(s.SetMapped("a<km>", Symbols(), false));
  EXPECT_EQ(u"\u03B1\u202E\u05DB\u05DE\u202C", Chars(s));

  // A left-to-right language with an ordering procedure of its own passes
  // nothing on, as this platform has none.
  CLString hindi(kHindi, u"\u03B1");
  EXPECT_EQ(0, hindi.GetMapped(out, sizeof out, Symbols(), -1));
  EXPECT_STREQ("", out);
}

// --- The stored form ---

TEST_F(LStringTest, ReadStoredStrings) {
  // The flags say which parts are stored: 8 a count, 4 a language id, 2 a character set byte and 1
  // a terminator. They are read in the order count, language, character set, text, terminator.
  // Without flag 2 the text is UTF-16.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int count;
    unsigned flags;
    int consumed;
    std::u16string chars;
    std::uint16_t tag;
    int language;
    std::size_t position;  // where the file is left
  };
  const Case cases[] = {
      {"count 3, no flags", ByteWriter().utf16(u"abc").take(), 3, 0, 6, u"abc", 0xFFFF, kLStringEnglish, 6},
      {"leading byte-order mark", ByteWriter().utf16(u"\uFEFFab").take(), 3, 0, 6, u"ab", 0xFFFF, kLStringEnglish, 6},
      {"swapped byte-order mark", ByteWriter().utf16(u"\uFFFEab").take(), 3, 0, 6, u"ab", 0xFFFF, kLStringEnglish, 6},
      {"lone byte-order mark", ByteWriter().utf16(u"\uFEFF").take(), 1, 0, 2, u"\u200B", 0xFFFF, kLStringEnglish, 2},
      {"stored count", ByteWriter().u16(2).utf16(u"xy").u16(0x7777).take(), 9, 8, 4, u"xy", 0xFFFF, kLStringEnglish, 6},
      {"terminator", ByteWriter().utf16(u"xy", true).take(), 2, 1, 6, u"xy", 0xFFFF, kLStringEnglish, 6},
      {"count 0 with terminator", ByteWriter().u16(0).u16(0x4141).take(), 0, 1, 2, u"", 0xFFFF, kLStringEnglish, 2},
      {"count 0", ByteWriter().u16(0x4141).take(), 0, 0, 0, u"", 0xFFFF, kLStringEnglish, 0},
      {"language", ByteWriter().u16(kLStringGreek).utf16(u"\u03B1").take(), 1, 4, 4, u"\u03B1", 0xFFFF, kLStringGreek,
       4},
      {"8-bit character set", ByteWriter().u8(0x0E).text("ab").take(), 2, 2, 3, u"\u0E61\u0E62", 0x0E, kLStringEnglish,
       3},
      {"UTF-16 character set", ByteWriter().u8(0xF0).utf16(u"ab").take(), 2, 2, 5, u"ab", 0xFFFF, kLStringEnglish, 5},
      {"8-bit keeps a leading 0xFF 0xFE", ByteWriter().u8(0x00).u8(0xFF).u8(0xFE).take(), 2, 2, 3, u"\u00FF\u00FE", 0,
       kLStringEnglish, 3},
      {"everything", ByteWriter().u16(2).u16(kCyrillic).u8(0x04).text("ab").u8(0).take(), 0, 15, 6, u"\u0461\u0462",
       0x04, kCyrillic, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LStringMemory file(c.bytes.data(), static_cast<io::offset_t>(c.bytes.size()));
    CLString s(u"old");
    EXPECT_EQ(c.consumed, s.Read(file, c.count, c.flags));
    EXPECT_EQ(c.chars, Chars(s));
    EXPECT_EQ(c.tag, s.GetTag());
    EXPECT_EQ(c.language, s.GetLangId());
    EXPECT_EQ(c.position, file.position());
    // Even a count of 0 leaves a buffer with a terminator, unlike emptying through SetUnicode(),
    // which leaves none. Two zero bytes are required after 8-bit text as well.
    ASSERT_NE(nullptr, s.GetBuffer());
    EXPECT_EQ(0, static_cast<const char*>(s.GetBuffer())[s.GetByteLength()]);
    EXPECT_EQ(0, static_cast<const char*>(s.GetBuffer())[s.GetByteLength() + 1]);
  }
}

TEST_F(LStringTest, ReadOfATruncatedStringFailsAndKeepsTheString) {
  // The parts take 2 + 2 + 1 + 6 + 2 = 13 bytes, and each shorter length from 0 to 12 must fail,
  // so the file ends once inside or before every part. Read() may change the string only after the
  // terminator has been read, or "keep" and its language would be lost.
  const std::vector<std::uint8_t> whole = ByteWriter().u16(3).u16(kLStringGreek).u8(0xF0).utf16(u"abc", true).take();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    LStringMemory file(whole.data(), static_cast<io::offset_t>(size));
    CLString s(kLStringHebrew, u"keep");
    EXPECT_THROW(s.Read(file, 0, 15), io::OverrunError);
    EXPECT_EQ(u"keep", Chars(s));
    EXPECT_EQ(kLStringHebrew, s.GetLangId());
  }
  // A caller's count far beyond the file is refused before anything is
  // allocated for it.
  LStringMemory file(whole.data(), static_cast<io::offset_t>(whole.size()));
  CLString s;
  // At two bytes a unit this count does not fit in a 32-bit int, so the size check has to hold for
  // the doubled value too.
  EXPECT_THROW(s.Read(file, 0x7FFFFFF0, 0), io::OverrunError);
}

// --- Operations this platform does not provide ---

TEST_F(LStringTest, SearchSideOperationsAnswerNeutrally) {
  // Capturing starts before the first call because the notices are counted at the end.
  captureLog();
  CLString s(u"word");
  CLString other(u"other");
  EXPECT_EQ(&s, &s.PrepareWordForSearch(0xFF));
  EXPECT_EQ(&s, &s.PrepareTextForSearch(0xFF));
  int start = 7, end = 7;
  EXPECT_EQ(0, s.GetNextWord(0, &start, &end));
  EXPECT_EQ(0, s.CompareCollated(other));
  const std::int8_t types[] = {1, 2};
  s.RemoveCharTypes(types, 2);
  s.ReplaceCharType(1, u' ');
  s.CollapseSpaces();
  EXPECT_EQ(0, s.FindCharTypes(types, 2));
  s.SetCollationStrength(2);
  EXPECT_EQ(u"word", Chars(s));
  // One notice for each of the nine calls above, from PrepareWordForSearch() to
  // SetCollationStrength(). Adding or removing a call changes this number.
  EXPECT_EQ(9u, PortNotices(logText())) << logText();
}

}  // namespace
