/*
 * Checks the conversion between MARC bytes and the marc XML form in both directions, and the two
 * text forms that carry the bytes. RecordToXml reads an attached record, XmlToRecordBytes builds a
 * record from an element, and the text functions move bytes in and out of UTF-16, plain or as
 * Base64. Accents change sides on the way: a record has the accent byte before its letter, the XML
 * a combining mark after it. A failed read gives a null element; a failed write returns false and
 * leaves the output string alone.
 */
#include "tools/metadata/marc_xml.h"

#include <gtest/gtest.h>

#include "core/xml/xml_dom.h"
#include "marc_test_helpers.h"
#include "support/marc_writer.h"

namespace {

using namespace vestamar::test;
using XmlDom::XmlElement;

// A null element becomes an empty text, so a failed conversion shows up as a mismatch and GetXml
// is not called on a null element.
std::string Xml(const XmlElement& element) { return element.IsNull() ? "" : element.GetXml().chars(); }

XmlDom::XmlDocument Parse(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

// Gives one UTF-16 unit per byte with its value kept; true as the second argument would give
// Base64.
std::u16string Units(const std::string& bytes) { return MarcUtil::MarcTextFromBytes(bytes, false); }

// Blank values get no attribute: info, ind2 of 245 and ind1 of 650 are missing from the XML. The
// control bytes 0x01 and 0x1B turn into dots, and 0xE2 before e comes out as e followed by U+0301.
// The computer file note goes from b, with the blank before it, but stays in a. The literals are
// split because a hex escape swallows the hex digits after it, such as the e of etude.
TEST(MarcXmlTest, RecordToXml) {
  MarcRecordOptions options;
  options.type = "nam";
  options.info = "   ";
  options.swapFirstTwoEntries = true;  // the XML still lists tags ascending
  AttachedRecord r(WriteMarcRecord(
      {
          {1,
           "ocm\x01"
           "1"},
          {8, "850101"},
          {245, MarcDataField('1', ' ',
                              {{'a', "Hamlet[computer file]"},
                               {'b', "a tragedy [computer file]"},
                               {'c',
                                "\xE2"
                                "etude"}})},
          {650, MarcDataField(' ', '0', {{'a', "Drama\x1B."}})},
      },
      options));
  ASSERT_TRUE(r.attached);
  EXPECT_EQ(Xml(MarcUtil::RecordToXml(r.record)),
            "<marc><record type=\"nam\">"
            "<control-field tag=\"001\">ocm.1</control-field>"
            "<control-field tag=\"008\">850101</control-field>"
            "<data-field tag=\"245\" ind1=\"1\"><subfield code=\"a\">Hamlet[computer file]</subfield>"
            "<subfield code=\"b\">a tragedy</subfield><subfield code=\"c\">e\xCC\x81tude</subfield></data-field>"
            "<data-field tag=\"650\" ind2=\"0\"><subfield code=\"a\">Drama..</subfield></data-field>"
            "</record></marc>");
}

TEST(MarcXmlTest, UnreadableRecordsGiveNoXml) {
  const std::string good = WriteMarcRecord({{245, MarcDataField('0', '0', {{'a', "T"}})}});
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Both paths have to refuse each case, the attached bytes and the text form. The last case drops
  // 4 bytes: the field is 6 bytes long (two indicators, delimiter, code, T, terminator), and only
  // its first 3 remain.
  const Case cases[] = {
      {"not a record", "hello"},
      {"leader under 20 characters", std::string(MarcUtil::kEmptyRecord).substr(0, 19)},
      {"bytes stop inside the leader", good.substr(0, 20)},
      {"subfield code outside the printable range", WriteMarcRecord({{245, MarcDataField('0', '0', {{'\x7F', "T"}})}})},
      {"delimiter without its code", WriteMarcRecord({{245, "00\x1F"}})},
      {"field cut off by the bytes", good.substr(0, good.size() - 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttachedRecord r(c.bytes);
    EXPECT_TRUE(MarcUtil::RecordToXml(r.record).IsNull());
    EXPECT_TRUE(MarcUtil::ConvertMarcToXml(Units(c.bytes).c_str(), false).IsNull());
  }
}

// A record written here and its XML form give the same bytes back: no
// control characters, tags ascending, marks before their letters.
TEST(MarcXmlTest, RoundTripGivesTheSameBytes) {
  // Outer blanks, the empty subfield b and the order of two accents on one letter all have to
  // survive. The whole byte string is compared, so the lengths and offsets rebuilt for the leader
  // and directory must match too.
  const std::string bytes = WriteMarcRecord({
      {1, "ocm00012345"},
      {8, "850101s1985    nyu"},
      {100, MarcDataField('1', ' ',
                          {{'a',
                            "\xA1\xE2"
                            "od\xE8z, Jan,"},
                           {'d', "1900-"}})},
      {245, MarcDataField('1', '0',
                          {{'a', " Leading and trailing blanks "},
                           {'b', ""},
                           {'c',
                            "\xE5\xE2"
                            "a"}})},
      {500, MarcDataField(' ', ' ', {{'a', "\xC3 1999 \xA9 \x88The\x89 end"}})},
  });
  AttachedRecord r(bytes);
  ASSERT_TRUE(r.attached);
  const XmlElement marc = MarcUtil::RecordToXml(r.record);
  ASSERT_FALSE(marc.IsNull());
  std::string written;
  ASSERT_TRUE(MarcUtil::XmlToRecordBytes(marc, written));
  EXPECT_EQ(written, bytes);
}

TEST(MarcXmlTest, XmlToRecordWritesTheFields) {
  XmlDom::XmlDocument document = Parse(
      "<marc><record type='nam' info='a'>"
      "<control-field tag='001'>id</control-field>"
      "<other/>"
      "<data-field tag='245' ind2='4'><subfield code='a'>The t\xC3\xADtle</subfield></data-field>"
      "</record></marc>");
  std::string bytes;
  ASSERT_TRUE(MarcUtil::XmlToRecordBytes(document.GetDocumentElement(), bytes));
  // The base address is 24 + 2 * 12 + 1 = 49. Field 001 is "id" plus its terminator, 3 bytes at 0.
  // Field 245 starts at 3 and takes 15: two indicators, delimiter, code, 10 bytes of text,
  // terminator. With the record terminator that makes 49 + 3 + 15 + 1 = 68. The missing ind1 is
  // written as a blank, and the element "other" is skipped.
  EXPECT_EQ(bytes,
            "00068nam  2200049a  4500"
            "001000300000"
            "245001500003\x1E"
            "id\x1E"
            " 4\x1F"
            "aThe t\xE2"
            "itle\x1E\x1D");
  AttachedRecord r(bytes);
  ASSERT_TRUE(r.attached);
  EXPECT_FALSE(r.record.DirectoryIrregular());
  EXPECT_EQ(r.record.GetFirstSubfield(245, 'a', 0), u"The ti\u0301tle");
}

TEST(MarcXmlTest, XmlToRecordFailures) {
  struct Case {
    const char* name;
    std::string xml;
  };
  const std::string big(9000, 'x');
  std::string tooLong = "<marc><record>";
  // Each field takes 9000 + 5 = 9005 bytes, which is within the 9999 allowed for one field. Twelve
  // make 108060, so it is the limit on the whole record that refuses this.
  for (int i = 0; i < 12; ++i)
    tooLong += "<data-field tag='500'><subfield code='a'>" + big + "</subfield></data-field>";
  tooLong += "</record></marc>";
  const Case cases[] = {
      {"no record", "<marc><other/></marc>"},
      {"a character MARC-8 lacks",
       "<marc><record><control-field tag='001'>\xE4\xB8\xAD</control-field></record></marc>"},
      {"two-digit tag", "<marc><record><control-field tag='01'>x</control-field></record></marc>"},
      {"tag with a letter", "<marc><record><data-field tag='24a'/></record></marc>"},
      {"missing tag", "<marc><record><data-field/></record></marc>"},
      {"tag 000", "<marc><record><control-field tag='000'>x</control-field></record></marc>"},
      {"control field with a data tag", "<marc><record><control-field tag='245'>x</control-field></record></marc>"},
      {"data field with a control tag", "<marc><record><data-field tag='008'/></record></marc>"},
      {"indicator of two characters", "<marc><record><data-field tag='245' ind1='10'/></record></marc>"},
      {"subfield without a code",
       "<marc><record><data-field tag='245'><subfield>x</subfield></data-field></record></marc>"},
      {"field past 9999 bytes",
       "<marc><record><control-field tag='001'>" + std::string(10000, 'x') + "</control-field></record></marc>"},
      {"record past 99 999 bytes", tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDom::XmlDocument document = Parse(c.xml);
    // The XML itself has to parse, or the failure below would come from the wrong step.
    ASSERT_FALSE(document.IsNull());
    std::string bytes = "unchanged";
    EXPECT_FALSE(MarcUtil::XmlToRecordBytes(document.GetDocumentElement(), bytes));
    EXPECT_EQ(bytes, "unchanged");
  }
}

// The leader has five places for type (5 to 9) and three for info (17 to 19), so six and four
// characters do not fit. The call does not report this: it returns true with the empty record, and
// the control field of the first case is dropped as well.
TEST(MarcXmlTest, LeaderValuesTooLongLeaveTheEmptyRecord) {
  for (const char* xml : {"<marc><record type='abcdef'><control-field tag='001'>x</control-field></record></marc>",
                          "<marc><record info='abcd'/></marc>"}) {
    SCOPED_TRACE(xml);
    std::string bytes;
    // The parsed document is a temporary that lives to the end of the full expression, long enough
    // for the call that uses its root.
    ASSERT_TRUE(MarcUtil::XmlToRecordBytes(Parse(xml).GetDocumentElement(), bytes));
    EXPECT_EQ(bytes, MarcUtil::kEmptyRecord);
  }
}

// A single unit above 0xFF switches the whole text to UTF-8, where U+0141 becomes C5 81. Without
// one, 0xE2 stays one byte and does not become C3 A2.
TEST(MarcXmlTest, UsmarcTextReadsItsOwnOutput) {
  const std::string bytes = WriteMarcRecord({{245, MarcDataField('0', '0',
                                                                 {{'a',
                                                                   "\xE2"
                                                                   "etude \xA1"
                                                                   "odz"}})}});
  // One unit per byte: bytes from 0x80 up stay single.
  EXPECT_EQ(MarcUtil::MarcBytesFromText(Units(bytes).c_str()), bytes);
  // A unit above 0xFF means the text is not bytes: it passes through UTF-8.
  EXPECT_EQ(MarcUtil::MarcBytesFromText(u"a\u0141"), "a\xC5\x81");
  EXPECT_EQ(MarcUtil::MarcBytesFromText(nullptr), "");
}

TEST(MarcXmlTest, Base64ReadingRules) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string bytes;
  };
  // Without padding, the last two characters of "QUJDRA" hold 12 bits: 8 make the D and the 4 left
  // over are dropped.
  const Case cases[] = {
      {"padding of one byte", u"QQ==", "A"},  {"padding of two bytes", u"QUI=", "AB"},
      {"no padding needed", u"QUJD", "ABC"},  {"line breaks, tabs and blanks skipped", u"QU\r\nJD\tR E\nU=", "ABCDE"},
      {"missing padding", u"QUJDRA", "ABCD"}, {"stops at a character outside the alphabet", u"QUJD*RA==", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MarcUtil::MarcBytesFromBase64Text(c.text.c_str()), c.bytes);
  }
  // Lengths 1 to 4 cover both padded endings and the one without padding.
  for (const std::string bytes : {"A", "AB", "ABC", "ABCD"}) {
    const std::u16string encoded = MarcUtil::MarcTextFromBytes(bytes, true);
    EXPECT_EQ(encoded.find(u'\n'), std::u16string::npos);
    EXPECT_EQ(MarcUtil::MarcBytesFromBase64Text(encoded.c_str()), bytes);
  }
}

}  // namespace
