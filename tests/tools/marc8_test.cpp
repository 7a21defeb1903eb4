/*
 * Checks the MARC-8 conversion in both directions: single bytes to code points, byte strings to
 * text, and text back to bytes. One table of published values drives the test of all 256 byte
 * values, and it is compared again with the answers of a Perl module, which are fetched through a
 * shell command and a pipe. The text tests turn on the order of marks, which MARC-8 puts before
 * their letter and Unicode after it.
 */
#include "tools/metadata/marc8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using MarcUtil::AppendMarc8Bytes;
using MarcUtil::AppendMarc8Text;
using MarcUtil::Marc8CodePoint;

std::u16string Decode(const std::string& bytes) {
  std::u16string text;
  AppendMarc8Text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text);
  return text;
}

// The extended Latin set as the Library of Congress publishes it for MARC 21
// (codetables.xml, "Extended Latin (ANSEL)").
struct Published {
  std::uint8_t byte;
  char16_t codePoint;
};
// A byte missing from this table, such as 0xAF or 0xBB, is taken as unassigned by the position
// test, so leaving out a row changes what is expected of that byte.
constexpr Published kPublished[] = {
    {0x88, 0x0098}, {0x89, 0x009C}, {0x8D, 0x200D}, {0x8E, 0x200C}, {0xA1, 0x0141}, {0xA2, 0x00D8}, {0xA3, 0x0110},
    {0xA4, 0x00DE}, {0xA5, 0x00C6}, {0xA6, 0x0152}, {0xA7, 0x02B9}, {0xA8, 0x00B7}, {0xA9, 0x266D}, {0xAA, 0x00AE},
    {0xAB, 0x00B1}, {0xAC, 0x01A0}, {0xAD, 0x01AF}, {0xAE, 0x02BC}, {0xB0, 0x02BB}, {0xB1, 0x0142}, {0xB2, 0x00F8},
    {0xB3, 0x0111}, {0xB4, 0x00FE}, {0xB5, 0x00E6}, {0xB6, 0x0153}, {0xB7, 0x02BA}, {0xB8, 0x0131}, {0xB9, 0x00A3},
    {0xBA, 0x00F0}, {0xBC, 0x01A1}, {0xBD, 0x01B0}, {0xC0, 0x00B0}, {0xC1, 0x2113}, {0xC2, 0x2117}, {0xC3, 0x00A9},
    {0xC4, 0x266F}, {0xC5, 0x00BF}, {0xC6, 0x00A1}, {0xC7, 0x00DF}, {0xC8, 0x20AC}, {0xE0, 0x0309}, {0xE1, 0x0300},
    {0xE2, 0x0301}, {0xE3, 0x0302}, {0xE4, 0x0303}, {0xE5, 0x0304}, {0xE6, 0x0306}, {0xE7, 0x0307}, {0xE8, 0x0308},
    {0xE9, 0x030C}, {0xEA, 0x030A}, {0xEB, 0xFE20}, {0xEC, 0xFE21}, {0xED, 0x0315}, {0xEE, 0x030B}, {0xEF, 0x0310},
    {0xF0, 0x0327}, {0xF1, 0x0328}, {0xF2, 0x0323}, {0xF3, 0x0324}, {0xF4, 0x0325}, {0xF5, 0x0333}, {0xF6, 0x0332},
    {0xF7, 0x0326}, {0xF8, 0x031C}, {0xF9, 0x032E}, {0xFA, 0xFE22}, {0xFB, 0xFE23}, {0xFE, 0x0313},
};

TEST(Marc8Test, EveryPositionOfTheExtendedLatinTable) {
  // All entries start as false, and the first loop marks the bytes of the table. The second loop
  // then takes the rest, so each of the 256 values is checked once by one rule or the other.
  std::array<bool, 256> assigned{};
  for (const Published& p : kPublished) {
    // A std::uint8_t would be streamed as a character; widened to int, it appears in the trace as
    // a hexadecimal number.
    SCOPED_TRACE(testing::Message() << std::hex << int{p.byte});
    EXPECT_EQ(Marc8CodePoint(p.byte), p.codePoint);
    assigned[p.byte] = true;
  }
  // Unassigned positions and ASCII give the code point of the same number.
  for (int b = 0; b < 256; ++b) {
    if (assigned[static_cast<std::size_t>(b)]) continue;
    SCOPED_TRACE(testing::Message() << std::hex << b);
    EXPECT_EQ(Marc8CodePoint(static_cast<std::uint8_t>(b)), static_cast<char16_t>(b));
  }
}

TEST(Marc8Test, MarksFollowTheirLetter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  // Some literals are split because a hex escape takes in each hex digit that follows: \xE2
  // followed directly by e would be read as one escape. No split is needed before u, which is not
  // a hex digit.
  const Case cases[] = {
      {"acute before e",
       "\xE2"
       "e",
       u"e\u0301"},
      {"two marks before one letter, in order", "\xE2\xE8u", u"u\u0301\u0308"},
      {"marks left at the end", "a\xE2\xF0", u"a\u0301\u0327"},
      {"a mark alone", "\xE9", u"\u030C"},
      {"a mark before a special letter", "\xE5\xA1x", u"\u0141\u0304x"},
      {"joiners",
       "a\x8D"
       "b\x8E",
       u"a\u200Db\u200C"},
      {"ASCII unchanged", "Hamlet 1603", u"Hamlet 1603"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.text);
  }
}

TEST(Marc8Test, EncodingIsTheInverse) {
  struct Case {
    const char* name;
    std::u16string text;
    bool ok;
    std::string bytes;
  };
  // A code point is looked up by character, not by number: U+0098 becomes 0x88, and U+00A1 becomes
  // 0xC6 because byte 0xA1 stands for U+0141. Only where no character is assigned does the number
  // carry over, as with U+0080. A precomposed U+00E9 is written as the acute 0xE2 and then e.
  const Case cases[] = {
      {"letter then marks", u"u\u0301\u0308", true, "\xE2\xE8u"},
      {"precomposed letter decomposed", u"\u00E9t\u00E9", true,
       "\xE2"
       "et\xE2"
       "e"},
      {"special letter", u"\u0141\u00F8", true, "\xA1\xB2"},
      {"assigned position wins", u"\u0098", true, "\x88"},
      {"unassigned position keeps its number", u"\u0080\u00A0", true, "\x80\xA0"},
      {"a leading mark stays first", u"\u0301a", true,
       "\xE2"
       "a"},
      {"outside the Latin sets", u"a\u4E2D", false, ""},
      {"a position taken by another character", u"\u00A1x\u00E1", true,
       "\xC6x\xE2"
       "a"},
      {"precomposed with a mark MARC-8 lacks", u"\u1E9B", false, ""},
      {"beyond the basic plane", u"\U0001D11E", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text already in the output shows that the call appends. On failure it must be unchanged:
    // for a followed by U+4E2D, not even the a may be left behind.
    std::string out = "kept";
    EXPECT_EQ(AppendMarc8Bytes(c.text, out), c.ok);
    EXPECT_EQ(out, "kept" + c.bytes);
    // The way back is compared as bytes, because text may change form: U+00E9 comes back as e and
    // U+0301, yet gives the same bytes again. The std::string makes this a comparison of contents,
    // not of pointers.
    if (c.ok && c.name != std::string("a leading mark stays first")) {
      const std::u16string back = Decode(c.bytes);
      std::string again;
      ASSERT_TRUE(AppendMarc8Bytes(back, again));
      EXPECT_EQ(again, c.bytes);
    }
  }
}

// The letters of the published table (the marks aside: MARC::Charset gives
// the double diacritics' halves other forms) as MARC::Charset converts them,
// one line "byte code-point" each, "-" for a letter it leaves out.
std::map<int, std::string> MarcCharsetLetters() {
  // The script stands in single quotes so that the shell leaves Perl's $b and $t alone. A result
  // that is not exactly one character is printed as "-"; byte 161 converted to U+0141 gives "161
  // 0141".
  std::string command =
      "perl -MMARC::Charset=marc8_to_utf8 -e 'binmode STDOUT, \":utf8\"; for my $b (@ARGV) { "
      "my $t = marc8_to_utf8(chr($b)); "
      "printf \"%d %s\\n\", $b, (defined $t && length($t) == 1) ? sprintf(\"%04X\", ord $t) : \"-\" }'";
  for (const Published& p : kPublished) {
    if (!MarcUtil::IsMarc8Mark(p.byte)) command += " " + std::to_string(p.byte);
  }
  command += " 2>/dev/null";
  std::map<int, std::string> converted;
  // pclose is the deleter, so the pipe is closed on return; it is not called for a null pointer,
  // the case in which an empty map is returned.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (pipe == nullptr) return converted;
  int byte = 0;
  // The 15 in the scan format leaves room for the closing null in these 16 characters.
  char value[16] = {};
  while (std::fscanf(pipe.get(), "%d %15s", &byte, value) == 2) converted[byte] = value;
  return converted;
}

// MARC::Charset (Debian's libmarc-charset-perl, which scripts/install-deps
// installs) carries the published tables: every letter it converts agrees.
TEST(Marc8Test, AgreesWithMarcCharsetWhenInstalled) {
  // Without the module the test stops here with a failure; it is not skipped.
  ASSERT_EQ(std::system("perl -MMARC::Charset -e 1 >/dev/null 2>&1"), 0)
      << "Perl's MARC::Charset is missing: install libmarc-charset-perl (scripts/install-deps)";
  const std::map<int, std::string> converted = MarcCharsetLetters();
  int compared = 0;
  std::string leftOut;
  for (const Published& p : kPublished) {
    // This must be the same filter as the one that builds the command, since a byte that was not
    // sent has no entry in the map.
    if (MarcUtil::IsMarc8Mark(p.byte)) continue;
    SCOPED_TRACE(testing::Message() << std::hex << int{p.byte});
    const auto found = converted.find(p.byte);
    // An ASSERT, because the next step reads through the iterator, which must not be done at
    // end().
    ASSERT_NE(found, converted.end()) << "no answer from the module";
    if (found->second == "-") {
      leftOut += " " + std::to_string(p.byte);
      continue;
    }
    // The answer is read as base 16, so "0141" becomes 0x0141.
    EXPECT_EQ(Marc8CodePoint(p.byte), static_cast<char16_t>(std::stoul(found->second, nullptr, 16)));
    ++compared;
  }
  // If the module answered "-" for each letter, the loop would pass without comparing anything;
  // this count catches that.
  EXPECT_GT(compared, 0) << "the module converted none of the published letters; left out:" << leftOut;
}

}  // namespace
