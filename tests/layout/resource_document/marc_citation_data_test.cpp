// Citation data from MARC records: where the record comes from, the
// language tag the data gets, and what a failed conversion gives.
#include "layout/resource_document/marc_citation_data.h"

#include <gtest/gtest.h>

#include <string>

#include "described_titles.h"
#include "fake_metadata_converter.h"
#include "layout/resource_document/title_language.h"
#include "support/marc_writer.h"
#include "layout/resource_document/qel_resource_document.h"

namespace marc_citation_data_test {

using resource_document_testing::DescribedTitle;
using resource_document_testing::FakeMetadataConverter;
using resource_document_testing::OpenDescribedTitle;
using resource_document_testing::XmlText;

class MarcCitationDataTest : public resource_document_testing::DescribedTitleTest {};

XmlDom::XmlDocument Metadata(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

std::string Lang(const XmlDom::XmlElement& element) {
  const XmlDom::XmlString lang = element.GetAttributeNS("http://www.w3.org/XML/1998/namespace", "lang");
  return lang.IsNull() ? "(none)" : lang.chars();
}

TEST_F(MarcCitationDataTest, TheTitlesLanguageTagsTheData) {
  struct Case {
    const char16_t* title;
    const char* lang;
  };
  const Case cases[] = {
      {u"\x0001\x0408\x0392\x03AF\x03B2\x03BB\x03BF\x03C2\x0002", "el"},  // a Greek run first
      {u"plain title", "en-US"},                                          // no runs: 1033
      {u"plain \x0001\x0408\x0392\x0002", "en-US"},                       // text before the run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    DescribedTitle described;
    described.title = c.title;
    auto files = OpenDescribedTitle(described);
    FakeMetadataConverter converter;
    const XmlDom::XmlElement data = HvrUtil::CitationDataFromMarc(files->object.get(), u"record", true, &converter);
    ASSERT_FALSE(data.IsNull());
    EXPECT_EQ(Lang(data), c.lang) << "replaces the converter's xx";
    ASSERT_EQ(converter.calls.size(), 1u);
    EXPECT_EQ(converter.calls[0], u"usmarc-base64>citation-qel/long");
  }
  // An empty title text has no language: 1033's tag, as the title keys take.
  DescribedTitle empty;
  empty.title = u"";
  auto files = OpenDescribedTitle(empty);
  unicode::ustring tag(u"kept");
  HvrUtil::GetTitleLanguageTag(nullptr, tag);
  EXPECT_EQ(std::u16string(tag.c_str()), u"kept");
  HvrUtil::GetTitleLanguageTag(files->object.get(), tag);
  EXPECT_EQ(std::u16string(tag.c_str()), u"en-US");
}

// Anything but S_OK is no citation data; what the converter handed out is
// freed (the leak check would see it otherwise).
TEST_F(MarcCitationDataTest, AFailedConversionGivesNothing) {
  auto files = OpenDescribedTitle(DescribedTitle{});
  for (const HRESULT answer : {E_FAIL, S_FALSE, E_OUTOFMEMORY}) {
    FakeMetadataConverter converter;
    converter.answer = answer;
    EXPECT_TRUE(HvrUtil::CitationDataFromMarc(files->object.get(), u"record", false, &converter).IsNull());
    ASSERT_EQ(converter.calls.size(), 1u);
    EXPECT_EQ(converter.calls[0], u"usmarc>citation-qel/long");
  }
  FakeMetadataConverter throwing;
  throwing.throws = true;
  EXPECT_TRUE(HvrUtil::CitationDataFromMarc(files->object.get(), u"record", false, &throwing).IsNull());
  // Nothing to convert: the converter is not asked.
  FakeMetadataConverter unasked;
  EXPECT_TRUE(HvrUtil::CitationDataFromMarc(nullptr, u"record", false, &unasked).IsNull());
  EXPECT_TRUE(HvrUtil::CitationDataFromMarc(files->object.get(), nullptr, false, &unasked).IsNull());
  EXPECT_TRUE(HvrUtil::CitationDataFromMarc(files->object.get(), u"", false, &unasked).IsNull());
  EXPECT_TRUE(unasked.calls.empty());
}

TEST_F(MarcCitationDataTest, MetadataNeedsABase64Record) {
  auto files = OpenDescribedTitle(DescribedTitle{});
  struct Case {
    const char* metadata;
    bool data;
  };
  const Case cases[] = {
      {"<metadata><marc-record scheme='base64'>\n  cmVjb3Jk\n</marc-record></metadata>", true},
      {"<metadata><marc-record>cmVjb3Jk</marc-record></metadata>", false},
      {"<metadata><marc-record scheme='hex'>cmVjb3Jk</marc-record></metadata>", false},
      {"<metadata><marc-record scheme='base64'/></metadata>", false},
      {"<metadata/>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metadata);
    FakeMetadataConverter converter;
    const XmlDom::XmlDocument document = Metadata(c.metadata);
    const XmlDom::XmlElement data =
        HvrUtil::MetadataCitationData(files->object.get(), document.GetDocumentElement(), &converter);
    EXPECT_EQ(!data.IsNull(), c.data);
    if (c.data) {
      ASSERT_EQ(converter.inputs.size(), 1u);
      EXPECT_EQ(converter.inputs[0], u"cmVjb3Jk") << "the text without its surrounding white space";
    }
  }
  EXPECT_TRUE(HvrUtil::MetadataCitationData(files->object.get(), XmlDom::XmlElement()).IsNull());
}

TEST_F(MarcCitationDataTest, TitleRecords) {
  // No MARC chunk: nothing, the converter not asked.
  auto plain = OpenDescribedTitle(DescribedTitle{});
  FakeMetadataConverter converter;
  EXPECT_TRUE(HvrUtil::TitleCitationData(plain->object.get(), &converter).IsNull());
  EXPECT_TRUE(HvrUtil::TitleCitationData(nullptr, &converter).IsNull());
  // A MARC chunk, whose record this platform cannot read: an empty record
  // converts to nothing.
  DescribedTitle marc;
  marc.marc = true;
  auto withMarc = OpenDescribedTitle(marc);
  ASSERT_TRUE(withMarc->object->HasMarcRecord());
  EXPECT_TRUE(HvrUtil::TitleCitationData(withMarc->object.get(), &converter).IsNull());
  EXPECT_TRUE(converter.calls.empty());
}

// The engine's own converter, made by its ProgID, from the base64 record a
// written resource document carries.
TEST_F(MarcCitationDataTest, TheEnginesConverterReadsAWrittenRecord) {
  const std::string record = vestamar::test::WriteMarcRecord({
      {8, "850101s1998    enk           000 0 eng d"},
      {100, vestamar::test::MarcDataField('1', ' ', {{'a', "Smith, John,"}})},
      {245, vestamar::test::MarcDataField('1', '4', {{'a', "The Holy Bible :"}, {'b', "a new translation /"}})},
  });
  QelUtil::CQelResourceDocument document;
  document.SetMarcRecord(record.c_str());
  DescribedTitle greek;
  greek.title = u"\x0001\x0408\x0392\x03AF\x03B2\x03BB\x03BF\x03C2\x0002";
  auto files = OpenDescribedTitle(greek);
  const XmlDom::XmlElement data = HvrUtil::MetadataCitationData(files->object.get(), document.GetMetadataElement());
  ASSERT_FALSE(data.IsNull());
  EXPECT_EQ(Lang(data), "el");
  EXPECT_NE(XmlText(data).find("Holy Bible"), std::string::npos) << XmlText(data);
}

}  // namespace marc_citation_data_test
