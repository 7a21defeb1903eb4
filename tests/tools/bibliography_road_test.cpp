// The front end's road from a resource's metadata to its bibliography: a
// MARC record in base64 (or a "dc-metadata" element) converted to citation
// data with the sensitivity "basic", loaded into a renderer of an installed
// citation format and rendered "bibliographic".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/citation_formats.h"
#include "core/interfaces/metadata_converter.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "support/data_type_file_writer.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/marc_writer.h"
#include "support/temp_home.h"
#include "tools/citations/qel_citation_formats.h"
#include "tools/metadata/marc_xml.h"

namespace bibliography_road_test {

using vestamar::test::MarcDataField;

// The same category name is used to list the file and to stamp it; the collection asks the file
// manager for formats under this name.
constexpr char16_t kCategory[] = u"CitationFormats";

// The angle brackets are escaped, so the i tags reach the renderer as template text and not as
// child elements. Punctuation between the field calls is fixed text and appears even where a field
// is empty.
constexpr const char* kFormat = R"(<citation-format owner="Vestamar" creator="Tester"
    version="2006-05-01T00:00:00Z" guid="G-road" name="Road">
  <metadata><title xml:lang="en" sort-as="Road">Road</title></metadata>
  <implementation style="bibliographic">
      $(Field,au). $(Field,ed), ed. &lt;i&gt;$(Field,bt)&lt;/i&gt;. $(Field,is) $(Field,pl): $(Field,pr), $(Field,yr).
  </implementation>
</citation-format>)";

class BibliographyRoadTest : public testing::Test {
 protected:
  // The file has to be written, listed and stamped before SetFileManager, because that call makes
  // the collection read its list of formats.
  void SetUp() override {
    const auto path = home_.root() / "formats" / "road.qelcit";
    vestamar::test::writeFile(path, vestamar::test::writeLibraryDataFile(kFormat));
    files_.addFile(kCategory, u"Road", path.string());
    files_.setStamp(kCategory, 1146441600);
    ASSERT_EQ(formats_.SetFileManager(static_cast<IQelFileManager*>(&files_)), S_OK);
    void* format = nullptr;
    ASSERT_EQ(formats_.GetFormat(u"Road", IID_IQelCitationFormat, &format), S_OK);
    format_.reset(static_cast<IQelCitationFormat*>(format));
    // The converter is created by the member initializers below; this stops the test early if the
    // class is not registered or lacks the interface.
    ASSERT_NE(converter_, nullptr);
  }

  // Converts, loads and renders; "failed" with the step that failed.
  std::string Bibliography(const char16_t* from, const void* input) {
    void* data = nullptr;
    // What the input points to depends on the source format: UTF-16 text for "usmarc-base64", an
    // XmlElement for "dc-qel". The pointer is untyped, so a wrong pairing would not be noticed by
    // the compiler.
    if (converter_->Convert(from, input, u"citation-qel", u"basic", &data) != S_OK) return "failed to convert";
    const std::unique_ptr<XmlDom::XmlElement> citationData(static_cast<XmlDom::XmlElement*>(data));
    void* opened = nullptr;
    if (format_->OpenRenderer(IID_IQelCitationRenderer, &opened) != S_OK) return "failed to open";
    const std::unique_ptr<IQelCitationRenderer> renderer(static_cast<IQelCitationRenderer*>(opened));
    // Each object handed out goes into a unique_ptr at once, so an early return at a later step
    // still frees the citation data and the renderer.
    if (renderer->Load(citationData.get()) != S_OK) return "failed to load";
    char16_t* text = nullptr;
    if (renderer->Render(u"bibliographic", &text) != S_OK) return "failed to render";
    // The text is an array owned by the caller, hence the array form of unique_ptr; it is freed
    // after the UTF-8 copy has been made.
    const std::unique_ptr<char16_t[]> owned(text);
    return UnicodeRangeToUTF8(std::u16string_view(text));
  }

  // Members are destroyed in reverse order, so the format goes before the collection, and the
  // collection before the file manager it was given.
  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  CitationFormats::CQelCitationFormats formats_;
  std::unique_ptr<IQelCitationFormat> format_;
  std::unique_ptr<IUnknown> object_{
      CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter)};
  // Borrowed from object_, which owns the converter and must stay declared before this member,
  // since the cast reads it during initialization.
  IQelMetadataConverter* converter_ = InterfaceCast<IQelMetadataConverter>(object_.get());
};

TEST_F(BibliographyRoadTest, FromAMarcRecordInBase64) {
  const std::string record = vestamar::test::WriteMarcRecord({
      {8, "850101s1998    enk           000 0 eng d"},
      {100, MarcDataField('1', ' ', {{'a', "Smith, John,"}, {'e', "author."}})},
      {245, MarcDataField('1', '4', {{'a', "The Holy Bible :"}, {'b', "a new translation /"}, {'c', "J. Smith."}})},
      {250, MarcDataField(' ', ' ', {{'a', "2nd ed."}})},
      {260, MarcDataField(' ', ' ', {{'a', "Oxford :"}, {'b', "Clarendon Press,"}, {'c', "c1998."}})},
      {500, MarcDataField(' ', ' ', {{'a', "A note the basic road leaves out."}})},
      {700, MarcDataField('1', ' ', {{'a', "Doe, Jane,"}, {'e', "editor."}})},
  });
  std::u16string base64 = MarcUtil::MarcTextFromBytes(record, true);
  // Breaks the text into lines. The first break is at 60 and the next at 122, so later lines hold
  // 61 characters, which is no multiple of four: the decoder has to skip breaks inside a group.
  for (std::size_t at = 60; at < base64.size(); at += 62) base64.insert(at, u"\n");
  // The record's own punctuation is trimmed before the template adds its own: "Oxford :" gives
  // "Oxford" and the template the colon, "c1998." gives "1998", and the title loses its final
  // slash. The 700 entry marked "editor." fills the ed field.
  EXPECT_EQ(Bibliography(u"usmarc-base64", base64.c_str()),
            "Smith, John. Doe, Jane, ed. <i>The Holy Bible : a new translation</i>. 2nd ed. Oxford: "
            "Clarendon Press, 1998.");
}

TEST_F(BibliographyRoadTest, FromDublinCoreMetadata) {
  std::string xml =
      "<qel-resource><metadata><dc-metadata>"
      "<dc-element name='dc.title' file-as='Psalms'>The Psalms|Psalms</dc-element>"
      "<dc-element name='dc.creator.personalname'>Smith, John</dc-element>"
      "<dc-element name='dc.publisher'>Clarendon Press</dc-element>"
      "<dc-element name='dc.date'>1998</dc-element>"
      "</dc-metadata></metadata></qel-resource>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  ASSERT_FALSE(document.IsNull());
  const XmlDom::XmlElement metadata(document.SelectSingleNode("//dc-metadata"));
  ASSERT_FALSE(metadata.IsNull());
  // Only the part before the bar is used from "The Psalms|Psalms". Editor, edition and place are
  // missing, so their fixed text remains: ", ed." after the author, and two blanks before the
  // colon.
  EXPECT_EQ(Bibliography(u"dc-qel", &metadata), "Smith, John. , ed. <i>The Psalms</i>.  : Clarendon Press, 1998.");
}

TEST_F(BibliographyRoadTest, ARecordThatDoesNotParseRendersEmptyFields) {
  // The conversion still succeeds, as the text does not begin with "failed". With no fields to
  // fill in, what is left is the template's fixed punctuation.
  EXPECT_EQ(Bibliography(u"usmarc-base64", u"bm90IGEgcmVjb3Jk"), ". , ed. <i></i>.  : , .");
}

}  // namespace bibliography_road_test
