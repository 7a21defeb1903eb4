/*
 * Tests the metadata converter through its COM interfaces, from creation by class id to the text
 * or element it hands back. Convert takes two form names and an untyped input, so the caller must
 * pass what the source form calls for: UTF-16 text for the usmarc forms, an XmlElement for the XML
 * forms. S_FALSE means an unsupported pair and leaves the output pointer alone, E_FAIL sets it to
 * null, and S_OK hands over a result the caller frees. The fixture's wrappers take care of that
 * ownership, and several tests feed one conversion's output into the next.
 */
#include "core/interfaces/metadata_converter.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "support/marc_writer.h"
#include "tools/metadata/marc_xml.h"
#include "tools/metadata/qel_metadata_converter.h"

namespace {

using namespace vestamar::test;
using XmlDom::XmlElement;

XmlDom::XmlDocument ConverterParse(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

// The two wrappers differ in their default sensitivity: ConvertToText passes null, which gives the
// full output, and ConvertToElement passes "basic". A test that wants a full element from a MARC
// record has to pass nullptr itself.
class MetadataConverterTest : public testing::Test {
 protected:
  MetadataConverterTest()
      : object_(CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter)),
        converter_(InterfaceCast<IQelMetadataConverter>(object_.get())) {}

  // Text out: the converted text, or "<failed hr>".
  std::u16string ConvertToText(const char16_t* from, const void* input, const char16_t* to, HRESULT* hr = nullptr,
                               const char16_t* sensitivity = nullptr) {
    void* out = nullptr;
    const HRESULT result = converter_->Convert(from, input, to, sensitivity, &out);
    if (hr != nullptr) *hr = result;
    if (result != S_OK) return u"<failed>";
    // The result is an allocated array that the holder takes over. The returned string is built
    // from it before the holder goes out of scope.
    WideStrArrayHolder holder(static_cast<char16_t*>(out));
    return holder.get();
  }

  // Element out: the element, null on failure.
  XmlElement ConvertToElement(const char16_t* from, const void* input, const char16_t* to, HRESULT* hr = nullptr,
                              const char16_t* sensitivity = u"basic") {
    void* out = nullptr;
    const HRESULT result = converter_->Convert(from, input, to, sensitivity, &out);
    if (hr != nullptr) *hr = result;
    if (result != S_OK) {
      // out began as null, so this holds both for E_FAIL, which sets null, and for S_FALSE, which
      // writes nothing.
      EXPECT_EQ(out, nullptr);
      return {};
    }
    // The element was allocated for the caller. The return value is copied from it first, then the
    // unique_ptr deletes the original.
    std::unique_ptr<XmlElement> element(static_cast<XmlElement*>(out));
    return *element;
  }

  // object_ owns the converter and converter_ is a plain pointer obtained from it. Members are
  // initialised in the order of declaration, so object_ has to stay above converter_.
  std::unique_ptr<IUnknown> object_;
  IQelMetadataConverter* converter_;
};

TEST_F(MetadataConverterTest, AnswersItsInterfaces) {
  ASSERT_NE(converter_, nullptr);
  EXPECT_NE(InterfaceCast<DIQelMetadataConverter>(object_.get()), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasParent>(object_.get()), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasApplication>(object_.get()), nullptr);
  // Starts out non-null, so the null found after the refused query must have been written by the
  // call.
  void* other = &other;
  EXPECT_EQ(object_->QueryInterface(IID_IQelHasParentInit, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

// Of the 36 pairs of the six forms exactly 13 convert; the others, and
// names that are not forms, answer S_FALSE and leave the out pointer alone.
TEST_F(MetadataConverterTest, SupportedPairs) {
  const char16_t* const forms[] = {u"usmarc", u"usmarc-base64", u"qel-marc-xml", u"dc-qel", u"dc-kv", u"citation-qel"};
  // The set holds strings, not pointers, so a lookup compares the names by their text. Only dc-qel
  // converts to itself, and dc-kv and citation-qel are targets but not sources.
  const std::set<std::pair<std::u16string, std::u16string>> supported = {
      {u"usmarc", u"dc-kv"},        {u"usmarc-base64", u"dc-kv"},
      {u"usmarc", u"dc-qel"},       {u"usmarc-base64", u"dc-qel"},
      {u"usmarc", u"citation-qel"}, {u"usmarc-base64", u"citation-qel"},
      {u"usmarc", u"qel-marc-xml"}, {u"usmarc-base64", u"qel-marc-xml"},
      {u"qel-marc-xml", u"usmarc"}, {u"qel-marc-xml", u"usmarc-base64"},
      {u"dc-qel", u"dc-qel"},       {u"dc-qel", u"citation-qel"},
      {u"dc-qel", u"dc-kv"},
  };
  struct Pair {
    const char16_t* from;
    const char16_t* to;
  };
  std::vector<Pair> pairs;
  for (const char16_t* from : forms)
    for (const char16_t* to : forms) pairs.push_back({from, to});
  // Names are matched with their case, and a null name is treated as one that is no form: the
  // answer is S_FALSE, not an error.
  pairs.push_back({u"USMARC", u"qel-marc-xml"});
  pairs.push_back({nullptr, u"dc-kv"});
  pairs.push_back({u"dc-qel", nullptr});
  auto* script = InterfaceCast<DIQelMetadataConverter>(object_.get());
  int answeredZero = 0;
  for (const Pair& pair : pairs) {
    const std::u16string from = pair.from ? pair.from : u"(null)";
    const std::u16string to = pair.to ? pair.to : u"(null)";
    SCOPED_TRACE(std::string(from.begin(), from.end()) + " to " + std::string(to.begin(), to.end()));
    const HRESULT expected = supported.count({from, to}) != 0 ? S_OK : S_FALSE;
    EXPECT_EQ(converter_->TestConversion(pair.from, pair.to), expected);
    answeredZero += converter_->TestConversion(pair.from, pair.to) == S_OK;
    // Preset to the wrong answer, so the check passes only if IsSupported writes the flag. Its
    // HRESULT is S_OK for either answer; the flag alone says whether the pair converts.
    bool flag = expected != S_OK;
    EXPECT_EQ(script->IsSupported(pair.from, pair.to, &flag), S_OK);
    EXPECT_EQ(flag, expected == S_OK);
    // The input is the text "x" even where the source form is XML, so an unsupported pair has to
    // be turned away before the input is read as an element.
    if (expected == S_FALSE) {
      void* out = &flag;  // left as it was
      EXPECT_EQ(converter_->Convert(pair.from, u"x", pair.to, nullptr, &out), S_FALSE);
      EXPECT_EQ(out, &flag);
    }
  }
  // Counts the S_OK answers over all 39 pairs, the 36 combinations and the 3 added names. The
  // number stands apart from the table, so a pair added to both the table and the converter still
  // fails here until it is changed.
  EXPECT_EQ(answeredZero, 13);
  EXPECT_EQ(script->IsSupported(u"usmarc", u"qel-marc-xml", nullptr), E_POINTER);
}

TEST_F(MetadataConverterTest, MarcRoundTripThroughXml) {
  const std::string bytes = WriteMarcRecord({
      {1, "ocm1"},
      {245, MarcDataField('1', '0',
                          {{'a',
                            "\xE2"
                            "Etudes \xA1\xE2"
                            "odz"}})},
  });
  const std::u16string usmarc = MarcUtil::MarcTextFromBytes(bytes, false);
  const XmlElement marc = ConvertToElement(u"usmarc", usmarc.c_str(), u"qel-marc-xml");
  ASSERT_FALSE(marc.IsNull());
  EXPECT_EQ(marc.GetTagName(), "marc");
  // The "usmarc" output reads back as "usmarc" input.
  const std::u16string written = ConvertToText(u"qel-marc-xml", &marc, u"usmarc");
  EXPECT_EQ(written, usmarc);
  const XmlElement again = ConvertToElement(u"usmarc", written.c_str(), u"qel-marc-xml");
  EXPECT_EQ(std::string(again.GetXml().chars()), marc.GetXml().chars());

  const std::u16string base64 = ConvertToText(u"qel-marc-xml", &marc, u"usmarc-base64");
  EXPECT_EQ(base64, MarcUtil::MarcTextFromBytes(bytes, true));
  // Broken into lines it converts the same.
  std::u16string wrapped;
  // Lines of 10 characters cut through Base64's groups of 4, so some line ends fall inside a group
  // and have to be skipped there.
  for (std::size_t i = 0; i < base64.size(); i += 10) wrapped += base64.substr(i, 10) + u"\r\n";
  const XmlElement fromBase64 = ConvertToElement(u"usmarc-base64", wrapped.c_str(), u"qel-marc-xml");
  ASSERT_FALSE(fromBase64.IsNull());
  EXPECT_EQ(std::string(fromBase64.GetXml().chars()), marc.GetXml().chars());
}

TEST_F(MetadataConverterTest, FailuresHandNothingOut) {
  HRESULT hr = S_OK;
  EXPECT_TRUE(ConvertToElement(u"usmarc", u"not a record", u"qel-marc-xml", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);
  // The exclamation mark is outside the Base64 alphabet, so decoding stops at once with no bytes,
  // and no bytes have no XML form.
  EXPECT_TRUE(ConvertToElement(u"usmarc-base64", u"!!!", u"qel-marc-xml", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(ConvertToElement(u"usmarc", nullptr, u"qel-marc-xml", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);

  XmlDom::XmlDocument bad =
      ConverterParse("<marc><record><control-field tag='001'>\xE4\xB8\xAD</control-field></record></marc>");
  const XmlElement root = bad.GetDocumentElement();
  // Non-null at the start, so the reset to null by the failed call can be seen.
  void* out = &hr;
  EXPECT_EQ(converter_->Convert(u"qel-marc-xml", &root, u"usmarc", nullptr, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(converter_->Convert(u"qel-marc-xml", nullptr, u"usmarc", nullptr, &out), E_FAIL);
  // The same root gave E_FAIL above. E_POINTER here shows that a missing output pointer is
  // reported ahead of the conversion failure.
  EXPECT_EQ(converter_->Convert(u"qel-marc-xml", &root, u"usmarc", nullptr, nullptr), E_POINTER);
}

// The root's name does not matter, but a child counts only if it is a dc-element with a non-empty
// name, so two of those and the "other" element are dropped. A dc-kv line is the name, a colon and
// the scheme if there is one, the equals sign, the value, then a bar and the file-as text if there
// is one. Values are trimmed and take in nested text, as "Tragedies" and "!" show. An empty value
// keeps its line; an empty scheme is treated as none.
TEST_F(MetadataConverterTest, DublinCoreForms) {
  XmlDom::XmlDocument input = ConverterParse(
      "<anything>"
      "<dc-element name='dc.title' file-as='Hamlet'>  The Hamlet  </dc-element>"
      "<dc-element>no name</dc-element>"
      "<dc-element name=''>empty name</dc-element>"
      "<other name='dc.x'>not an element of the list</other>"
      "<dc-element name='dc.subject' scheme='lcsh' extra='dropped'>Tragedies<b>!</b></dc-element>"
      "<dc-element name='dc.date' scheme=''/>"
      "</anything>");
  const XmlElement root = input.GetDocumentElement();
  EXPECT_EQ(ConvertToText(u"dc-qel", &root, u"dc-kv"),
            u"dc.title=The Hamlet|Hamlet\n"
            u"dc.subject:lcsh=Tragedies!\n"
            u"dc.date=\n");
  const XmlElement written = ConvertToElement(u"dc-qel", &root, u"dc-qel");
  ASSERT_FALSE(written.IsNull());
  EXPECT_EQ(std::string(written.GetXml().chars()),
            "<dc-metadata>"
            "<dc-element name=\"dc.title\" file-as=\"Hamlet\">The Hamlet</dc-element>"
            "<dc-element name=\"dc.subject\" scheme=\"lcsh\">Tragedies!</dc-element>"
            "<dc-element name=\"dc.date\"/>"
            "</dc-metadata>");
  // The written list no longer has the outer blanks or the skipped elements, so equal text here
  // means that reading it again loses nothing more.
  EXPECT_EQ(ConvertToText(u"dc-qel", &written, u"dc-kv"), ConvertToText(u"dc-qel", &root, u"dc-kv"));
}

// A missing element reads as "(null)" and so cannot match any expected XML.
std::string XmlOf(const XmlElement& element) { return element.IsNull() ? "(null)" : element.GetXml().chars(); }

// Several details steer the mappings. Field 041 packs two three-letter language codes into one
// subfield, the second indicator 4 of field 245 is the length of "The " to skip for filing, and
// subfield e tells the author from the editor. Field 008 has 1985 but field 260 has c1998, so the
// year in the result shows which one was used.
std::string BibleRecord() {
  return WriteMarcRecord({
      {1, "ocm1"},
      {8, "850101s1985    enk           000 0 eng d"},
      {41, MarcDataField('1', ' ', {{'a', "enggrc"}})},
      {100, MarcDataField('1', ' ', {{'a', "Smith, John,"}, {'e', "author."}})},
      {245, MarcDataField('1', '4', {{'a', "The Holy Bible :"}, {'b', "a translation /"}, {'c', "by J. Smith."}})},
      {250, MarcDataField(' ', ' ', {{'a', "2nd ed."}})},
      {260, MarcDataField(' ', ' ', {{'a', "Oxford :"}, {'b', "Clarendon,"}, {'c', "c1998."}})},
      {500, MarcDataField(' ', ' ', {{'a', "Includes index."}})},
      {650, MarcDataField(' ', '0', {{'a', "Bible"}, {'x', "Translations."}})},
      {700, MarcDataField('1', ' ', {{'a', "Doe, Jane,"}, {'e', "editor."}})},
  });
}

// The seven pairs of the mappings, from a record as "usmarc" and as
// "usmarc-base64" broken into lines, full and basic.
TEST_F(MetadataConverterTest, MarcToDublinCoreAndCitationData) {
  const std::string bytes = BibleRecord();
  const std::u16string usmarc = MarcUtil::MarcTextFromBytes(bytes, false);
  const std::u16string base64 = MarcUtil::MarcTextFromBytes(bytes, true);
  std::u16string wrapped;
  for (std::size_t i = 0; i < base64.size(); i += 16) wrapped += base64.substr(i, 16) + u"\r\n";
  // The text after the bar is the title without its first 4 characters. "enggrc" is split into eng
  // and grc, which become en and el. The editor is listed as a creator too, since the Dublin Core
  // list makes no difference between the two roles.
  const std::string basicList =
      "dc.title=The Holy Bible : a translation|Holy Bible : a translation\n"
      "dc.creator.personalname=Smith, John\n"
      "dc.creator.personalname=Doe, Jane\n"
      "dc.subject:lcsh=Bible--Translations.\n"
      "dc.language:iso639=en\n"
      "dc.language:iso639=el\n";
  const std::string fullList = basicList +
                               "dc.description.notes=Includes index.\n"
                               "dc.publisher=Clarendon\n"
                               "dc.date=c1998.\n";
  // Citation data is cleaned further than the list: "c1998." becomes 1998, and the editor gets the
  // separate field ed.
  const std::string basicCitation =
      "<citation-data><field name=\"au\">Smith, John</field><field name=\"yr\">1998</field>"
      "<field name=\"bt\">The Holy Bible : a translation</field><field name=\"ed\">Doe, Jane</field>"
      "<field name=\"pl\">Oxford</field><field name=\"pr\">Clarendon</field><field name=\"is\">2nd ed.</field>"
      "</citation-data>";
  // The notes (de) land between bt and ed, so the full form cannot be made by appending to the
  // basic one, as the list above is.
  const std::string fullCitation =
      "<citation-data><field name=\"au\">Smith, John</field><field name=\"yr\">1998</field>"
      "<field name=\"bt\">The Holy Bible : a translation</field><field name=\"de\">Includes index.</field>"
      "<field name=\"ed\">Doe, Jane</field><field name=\"pl\">Oxford</field><field name=\"pr\">Clarendon</field>"
      "<field name=\"is\">2nd ed.</field><field name=\"kw\">Bible</field></citation-data>";
  const std::pair<const char16_t*, const std::u16string*> inputs[] = {{u"usmarc", &usmarc},
                                                                      {u"usmarc-base64", &wrapped}};
  for (const auto& [from, text] : inputs) {
    SCOPED_TRACE(unicode::Utf8(from));
    EXPECT_EQ(unicode::Utf8(ConvertToText(from, text->c_str(), u"dc-kv")), fullList);
    // "a basic list" gives the basic output and "Basic" the full one: the word is looked for
    // anywhere in the text, and its case counts.
    EXPECT_EQ(unicode::Utf8(ConvertToText(from, text->c_str(), u"dc-kv", nullptr, u"a basic list")), basicList);
    EXPECT_EQ(unicode::Utf8(ConvertToText(from, text->c_str(), u"dc-kv", nullptr, u"Basic")), fullList);
    // Null asks for the full list, which the checks on it below rely on. Turned into citation
    // data, the list gives less detail than the record: both names share au, joined by a
    // semicolon, the date stays "c1998.", and place and edition are missing. Notes and keywords
    // appear although the wrapper passes "basic", so that setting does not thin out this pair.
    const XmlElement list = ConvertToElement(from, text->c_str(), u"dc-qel", nullptr, nullptr);
    ASSERT_FALSE(list.IsNull());
    EXPECT_EQ(list.GetTagName(), "dc-metadata");
    EXPECT_EQ(unicode::Utf8(ConvertToText(u"dc-qel", &list, u"dc-kv")), fullList);
    EXPECT_EQ(XmlOf(ConvertToElement(from, text->c_str(), u"citation-qel")), basicCitation);
    EXPECT_EQ(XmlOf(ConvertToElement(from, text->c_str(), u"citation-qel", nullptr, nullptr)), fullCitation);

    // Dublin Core to citation data: names as they are, the title as a book's.
    EXPECT_EQ(XmlOf(ConvertToElement(u"dc-qel", &list, u"citation-qel")),
              "<citation-data><field name=\"au\">Smith, John; Doe, Jane</field><field name=\"yr\">c1998.</field>"
              "<field name=\"bt\">The Holy Bible : a translation</field>"
              "<field name=\"de\">Includes index.</field><field name=\"pr\">Clarendon</field>"
              "<field name=\"kw\">Bible--Translations.</field></citation-data>");
  }
}

// A text that is no record maps as an empty record: no citation fields and
// only the empty language; the XML form still fails.
TEST_F(MetadataConverterTest, TextThatIsNoRecordMapsToEmptyData) {
  // The cast is needed: a bare nullptr next to string literals would leave the braced list without
  // a single element type.
  for (const char16_t* text : {u"not a record", u"", static_cast<const char16_t*>(nullptr)}) {
    SCOPED_TRACE(text ? unicode::Utf8(text) : "(null)");
    EXPECT_EQ(XmlOf(ConvertToElement(u"usmarc", text, u"citation-qel")), "<citation-data/>");
    EXPECT_EQ(XmlOf(ConvertToElement(u"usmarc-base64", text, u"citation-qel")), "<citation-data/>");
    EXPECT_EQ(unicode::Utf8(ConvertToText(u"usmarc", text, u"dc-kv")), "dc.language:iso639=\n");
    EXPECT_EQ(XmlOf(ConvertToElement(u"usmarc-base64", text, u"dc-qel")),
              "<dc-metadata><dc-element name=\"dc.language\" scheme=\"iso639\"/></dc-metadata>");
  }
  // Only text inputs are treated this leniently. A null element as the source still fails, even
  // with the same target form.
  HRESULT hr = S_OK;
  EXPECT_TRUE(ConvertToElement(u"dc-qel", nullptr, u"citation-qel", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);
}

// Debian's idzebra-2.0-examples carries upstream's MARC 21 sample records,
// gzipped; empty when the package is not installed.
std::string SampleMarcRecords() {
  gzFile file = gzopen("/usr/share/doc/idzebra-2.0/examples/marc21/sample-marc.gz", "rb");
  if (file == nullptr) return {};
  std::string all;
  char buffer[4096];
  // gzread returns 0 at the end and -1 on an error. Both end the loop, so after an error the bytes
  // read up to then are returned.
  for (int read = 0; (read = gzread(file, buffer, sizeof buffer)) > 0;)
    all.append(buffer, static_cast<std::size_t>(read));
  gzclose(file);
  return all;
}

TEST_F(MetadataConverterTest, SampleMarcRecordsConvert) {
  const std::string all = SampleMarcRecords();
  if (all.empty()) GTEST_SKIP() << "idzebra-2.0-examples is not installed";
  int records = 0;
  // The records follow each other without a gap, and each starts with its own total length in five
  // digits. Fewer than five bytes left over at the end are ignored.
  for (std::size_t at = 0; at + 5 <= all.size();) {
    const std::size_t length = std::stoul(all.substr(at, 5));
    // This also keeps the loop moving: with a length of 0 the position would not advance and the
    // loop would not end.
    ASSERT_GE(length, 24u);
    const std::string bytes = all.substr(at, length);
    at += length;
    SCOPED_TRACE(records);
    const std::u16string usmarc = MarcUtil::MarcTextFromBytes(bytes, false);
    HRESULT hr = S_OK;
    const XmlElement marc = ConvertToElement(u"usmarc", usmarc.c_str(), u"qel-marc-xml", &hr);
    ASSERT_EQ(hr, S_OK);
    // Only hr matters here. The bytes are not compared with the input, because a sample may hold
    // things the XML form changes, such as control characters.
    ConvertToText(u"qel-marc-xml", &marc, u"usmarc", &hr);
    EXPECT_EQ(hr, S_OK);
    // Every sample has a title, so each mapping finds something.
    for (const char16_t* sensitivity : {u"basic", static_cast<const char16_t*>(nullptr)}) {
      // hr is not checked for these three conversions. A failure comes back as "<failed>" or
      // "(null)", and neither contains the text searched for.
      EXPECT_NE(unicode::Utf8(ConvertToText(u"usmarc", usmarc.c_str(), u"dc-kv", &hr, sensitivity)).find("dc.title="),
                std::string::npos);
      EXPECT_NE(XmlOf(ConvertToElement(u"usmarc", usmarc.c_str(), u"dc-qel", &hr, sensitivity)).find("dc.title"),
                std::string::npos);
      EXPECT_NE(XmlOf(ConvertToElement(u"usmarc", usmarc.c_str(), u"citation-qel", &hr, sensitivity)).find("<field"),
                std::string::npos);
    }
    ++records;
  }
  // Without this a file too short for one length field would pass with nothing converted.
  EXPECT_GT(records, 0);
}

}  // namespace
