#include "core/interfaces/metadata_converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/xml/xml_dom.h"
#include "support/marc_writer.h"
#include "tools/metadata/marc_xml.h"
#include "tools/metadata/qel_metadata_converter.h"

namespace {

using namespace vestamar::test;
using XmlDom::XmlElement;

XmlDom::XmlDocument Parse(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

class MetadataConverterTest : public testing::Test {
 protected:
  MetadataConverterTest()
      : object_(CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter)),
        converter_(InterfaceCast<IQelMetadataConverter>(object_.get())) {}

  // Text out: the converted text, or "<failed hr>".
  std::u16string ConvertToText(const char16_t* from, const void* input, const char16_t* to, HRESULT* hr = nullptr) {
    void* out = nullptr;
    const HRESULT result = converter_->Convert(from, input, to, nullptr, &out);
    if (hr != nullptr) *hr = result;
    if (result != S_OK) return u"<failed>";
    WideStrArrayHolder holder(static_cast<char16_t*>(out));
    return holder.get();
  }

  // Element out: the element, null on failure.
  XmlElement ConvertToElement(const char16_t* from, const void* input, const char16_t* to, HRESULT* hr = nullptr) {
    void* out = nullptr;
    const HRESULT result = converter_->Convert(from, input, to, u"basic", &out);
    if (hr != nullptr) *hr = result;
    if (result != S_OK) {
      EXPECT_EQ(out, nullptr);
      return {};
    }
    std::unique_ptr<XmlElement> element(static_cast<XmlElement*>(out));
    return *element;
  }

  std::unique_ptr<IUnknown> object_;
  IQelMetadataConverter* converter_;
};

TEST_F(MetadataConverterTest, AnswersItsInterfaces) {
  ASSERT_NE(converter_, nullptr);
  EXPECT_NE(InterfaceCast<DIQelMetadataConverter>(object_.get()), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasParent>(object_.get()), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasApplication>(object_.get()), nullptr);
  void* other = &other;
  EXPECT_EQ(object_->QueryInterface(IID_IQelHasParentInit, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST_F(MetadataConverterTest, SupportedPairs) {
  struct Case {
    const char16_t* from;
    const char16_t* to;
    HRESULT expected;
  };
  const Case cases[] = {
      {u"usmarc", u"qel-marc-xml", S_OK},
      {u"usmarc-base64", u"qel-marc-xml", S_OK},
      {u"qel-marc-xml", u"usmarc", S_OK},
      {u"qel-marc-xml", u"usmarc-base64", S_OK},
      {u"dc-qel", u"dc-qel", S_OK},
      {u"dc-qel", u"dc-kv", S_OK},
      // These come with the MARC and Dublin Core mappings.
      {u"usmarc", u"dc-kv", S_FALSE},
      {u"usmarc-base64", u"dc-qel", S_FALSE},
      {u"usmarc", u"citation-qel", S_FALSE},
      {u"dc-qel", u"citation-qel", S_FALSE},
      // Never supported.
      {u"usmarc", u"usmarc", S_FALSE},
      {u"dc-kv", u"dc-qel", S_FALSE},
      {u"dc-kv", u"dc-kv", S_FALSE},
      {u"USMARC", u"qel-marc-xml", S_FALSE},
      {nullptr, u"dc-kv", S_FALSE},
  };
  auto* script = InterfaceCast<DIQelMetadataConverter>(object_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(
        testing::Message() << (c.from ? std::string(c.from, c.from + std::u16string_view(c.from).size()) : "null"));
    EXPECT_EQ(converter_->TestConversion(c.from, c.to), c.expected);
    bool supported = c.expected != S_OK;
    EXPECT_EQ(script->IsSupported(c.from, c.to, &supported), S_OK);
    EXPECT_EQ(supported, c.expected == S_OK);
    if (c.expected == S_FALSE) {
      void* out = &supported;  // left as it was
      EXPECT_EQ(converter_->Convert(c.from, u"x", c.to, nullptr, &out), S_FALSE);
      EXPECT_EQ(out, &supported);
    }
  }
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
  for (std::size_t i = 0; i < base64.size(); i += 10) wrapped += base64.substr(i, 10) + u"\r\n";
  const XmlElement fromBase64 = ConvertToElement(u"usmarc-base64", wrapped.c_str(), u"qel-marc-xml");
  ASSERT_FALSE(fromBase64.IsNull());
  EXPECT_EQ(std::string(fromBase64.GetXml().chars()), marc.GetXml().chars());
}

TEST_F(MetadataConverterTest, FailuresHandNothingOut) {
  HRESULT hr = S_OK;
  EXPECT_TRUE(ConvertToElement(u"usmarc", u"not a record", u"qel-marc-xml", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(ConvertToElement(u"usmarc-base64", u"!!!", u"qel-marc-xml", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(ConvertToElement(u"usmarc", nullptr, u"qel-marc-xml", &hr).IsNull());
  EXPECT_EQ(hr, E_FAIL);

  XmlDom::XmlDocument bad =
      Parse("<marc><record><control-field tag='001'>\xE4\xB8\xAD</control-field></record></marc>");
  const XmlElement root = bad.GetDocumentElement();
  void* out = &hr;
  EXPECT_EQ(converter_->Convert(u"qel-marc-xml", &root, u"usmarc", nullptr, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(converter_->Convert(u"qel-marc-xml", nullptr, u"usmarc", nullptr, &out), E_FAIL);
  EXPECT_EQ(converter_->Convert(u"qel-marc-xml", &root, u"usmarc", nullptr, nullptr), E_POINTER);
}

TEST_F(MetadataConverterTest, DublinCoreForms) {
  XmlDom::XmlDocument input = Parse(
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
  EXPECT_EQ(ConvertToText(u"dc-qel", &written, u"dc-kv"), ConvertToText(u"dc-qel", &root, u"dc-kv"));
}

// Debian's idzebra-2.0-examples carries upstream's MARC 21 sample file.
TEST_F(MetadataConverterTest, SampleMarcRecordsConvertBothWays) {
  const std::filesystem::path sample = "/usr/share/idzebra-2.0-examples/marc21/sample-marc";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "idzebra-2.0-examples is not installed";
  std::ifstream file(sample, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int records = 0;
  for (std::size_t at = 0; at + 5 <= all.size();) {
    const std::size_t length = std::stoul(all.substr(at, 5));
    ASSERT_GE(length, 24u);
    const std::string bytes = all.substr(at, length);
    at += length;
    SCOPED_TRACE(records);
    const std::u16string usmarc = MarcUtil::MarcTextFromBytes(bytes, false);
    HRESULT hr = S_OK;
    const XmlElement marc = ConvertToElement(u"usmarc", usmarc.c_str(), u"qel-marc-xml", &hr);
    ASSERT_EQ(hr, S_OK);
    ConvertToText(u"qel-marc-xml", &marc, u"usmarc", &hr);
    EXPECT_EQ(hr, S_OK);
    ++records;
  }
  EXPECT_GT(records, 0);
}

}  // namespace
