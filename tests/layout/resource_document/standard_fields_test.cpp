// Standard field descriptions given to a resource document's metadata.
#include "layout/resource_document/standard_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "described_titles.h"

namespace standard_fields_test {

using resource_document_testing::DescribedTitle;
using resource_document_testing::OpenDescribedTitle;
using resource_document_testing::XmlText;

XmlDom::XmlDocument Metadata(std::string text) {
  // The parser is given an explicit length. The text is a by-value parameter, so the buffer it
  // reads belongs to this call alone.
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

// The surface field as the built-in descriptions give it.
const std::string kSurfaceChildren =
    "<title xml:lang=\"en\">Surface Text</title>"
    "<alias xml:lang=\"en\">Surface</alias><alias xml:lang=\"en\">SurfaceText</alias>"
    "<desc xml:lang=\"en\">Text that is visible using default view settings; in interlinears, the top line using "
    "default view settings.</desc>"
    "<title xml:lang=\"de\">Oberfl\xC3\xA4" "chen-Text</title>"
    "<alias xml:lang=\"de\">Oberfl\xC3\xA4" "che</alias><alias xml:lang=\"de\">Oberfl\xC3\xA4" "chenText</alias>"
    "<desc xml:lang=\"de\">Text der angezeigt wird, wenn die Voreinstellungen f\xC3\xBCr die Anzeige verwendet "
    "werden. In Interlinear-Ausgaben, die voreingestellte obere Zeile.</desc>";

TEST(StandardFieldsTest, KnownFieldsGetTheirDescriptionsOnce) {
  auto files = OpenDescribedTitle(DescribedTitle{});
  const XmlDom::XmlDocument document =
      Metadata("<metadata><fields><field name=\"surface\"/><field name=\"strongs\"/></fields></metadata>");
  // The call edits the tree through the element handle, so the changes show up when the root is
  // fetched again, even though the document variable is const.
  HvrUtil::AddStandardFieldDescriptions(files->object.get(), document.GetDocumentElement());
  const std::string once = XmlText(document.GetDocumentElement());
  // Only "surface" has a built-in description to receive. The "strongs" field has none and must
  // stay an empty element, not gain placeholder children.
  EXPECT_EQ(once, "<metadata><fields><field name=\"surface\">" + kSurfaceChildren +
                      "</field><field name=\"strongs\"/></fields></metadata>");
  // A second pass over the finished document must find each child already there. The comparison is
  // on the complete XML, so a repeated alias or a changed order would show as well.
  HvrUtil::AddStandardFieldDescriptions(files->object.get(), document.GetDocumentElement());
  EXPECT_EQ(XmlText(document.GetDocumentElement()), once);
}

TEST(StandardFieldsTest, AnExistingEnglishTitleIsNotAddedAgain) {
  auto files = OpenDescribedTitle(DescribedTitle{});
  // The one child present equals the first built-in child. The missing aliases, description and
  // German texts must be filled in after it, which gives the same result as starting from an empty
  // field.
  const XmlDom::XmlDocument document = Metadata(
      "<metadata><fields><field name=\"surface\"><title xml:lang=\"en\">Surface Text</title></field>"
      "<field name=\"words-of-christ\"/><field name=\"\"/></fields></metadata>");
  HvrUtil::AddStandardFieldDescriptions(files->object.get(), document.GetDocumentElement());
  const std::string xml = XmlText(document.GetDocumentElement());
  EXPECT_NE(xml.find("<field name=\"surface\">" + kSurfaceChildren + "</field>"), std::string::npos) << xml;
  // This looks at the tail of the words-of-christ field together with what follows it, which also
  // proves that the field with an empty name received nothing.
  EXPECT_NE(xml.find("<alias xml:lang=\"en\">WordsOfChrist</alias><desc xml:lang=\"en\">Text considered to be the "
                     "Words of Christ, traditionally the \"red-letter\" text.</desc></field><field name=\"\"/>"),
            std::string::npos)
      << xml;
}

TEST(StandardFieldsTest, WithoutFieldsOnlyBibleAndLemmaTitlesGetThem) {
  struct Case {
    const char* what;
    bool bibleWords;
    std::vector<std::uint16_t> languages;
    const char* fieldNames;  // of the new "fields"; null: none made
  };
  // Two independent conditions decide the outcome: Bible word indexes bring the "bible" field, and
  // an index in one of the lemma languages brings "lemma". With both, "bible" comes first.
  // Language 1033 alone brings neither, so the plain book expects no "fields" element.
  const Case cases[] = {
      {"plain book", false, {1033}, nullptr},
      {"Bible with Greek lemmas", true, {1033, 0x1008}, "bible lemma "},
      {"Bible without lemmas", true, {1033}, "bible "},
      {"Hebrew lemmas only", false, {0x180D}, "lemma "},
      {"Aramaic lemmas only", false, {0x12C0}, "lemma "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DescribedTitle described;
    described.bibleWordIndexes = c.bibleWords;
    described.indexLanguages = c.languages;
    auto files = OpenDescribedTitle(described);
    const XmlDom::XmlDocument document = Metadata("<metadata><driver/></metadata>");
    HvrUtil::AddStandardFieldDescriptions(files->object.get(), document.GetDocumentElement());
    const XmlDom::XmlElement fields = document.GetDocumentElement().FindChildElement("fields");
    if (c.fieldNames == nullptr) {
      // The whole document must be unchanged here, so not even an empty "fields" element may
      // appear. The loop then moves on, because the null check below would fail for this row.
      EXPECT_EQ(XmlText(document.GetDocumentElement()), "<metadata><driver/></metadata>");
      continue;
    }
    // Stops before the child walk, which needs a real element to start from.
    ASSERT_FALSE(fields.IsNull());
    std::string names;
    for (XmlDom::XmlNode n = fields.GetFirstChild(); !n.IsNull(); n = n.GetNextSibling()) {
      // Each name is followed by a space, which is why the expected strings end in one. Joining
      // them checks the order and the number of fields along with their names.
      names += std::string(XmlDom::XmlElement(n).GetAttribute("name").chars()) + " ";
    }
    EXPECT_EQ(names, c.fieldNames);
  }
  // Full copies: the lemma field with its title, alias and description.
  DescribedTitle lemma;
  lemma.indexLanguages = {0x1008};
  auto files = OpenDescribedTitle(lemma);
  // Starts from a bare root, so both the "fields" element and the field inside it have to be
  // created.
  const XmlDom::XmlDocument document = Metadata("<metadata/>");
  HvrUtil::AddStandardFieldDescriptions(files->object.get(), document.GetDocumentElement());
  EXPECT_EQ(XmlText(document.GetDocumentElement()),
            "<metadata><fields><field name=\"lemma\"><title xml:lang=\"en\">Lemma Text</title>"
            "<alias xml:lang=\"en\">Lemma</alias><desc xml:lang=\"en\">Text that appears in its dictionary form."
            "</desc></field></fields></metadata>");
}

TEST(StandardFieldsTest, NullArgumentsAndTheBuiltInDocuments) {
  auto files = OpenDescribedTitle(DescribedTitle{});
  const XmlDom::XmlDocument document = Metadata("<metadata><fields><field name=\"gloss\"/></fields></metadata>");
  HvrUtil::AddStandardFieldDescriptions(nullptr, document.GetDocumentElement());
  // A default-constructed element is the null element. The call has nothing to write to and must
  // simply return; the comparison below covers this call and the one with the null title.
  HvrUtil::AddStandardFieldDescriptions(files->object.get(), XmlDom::XmlElement());
  EXPECT_EQ(XmlText(document.GetDocumentElement()), "<metadata><fields><field name=\"gloss\"/></fields></metadata>");
  // Both built-in documents parse; the second also lists five topic indexes.
  EXPECT_EQ(HvrUtil::BibleFieldDescriptions().SelectNodes("/metadata/fields/field").GetLength(), 2u);
  // One document serves both queries, as it describes indexes besides fields. The paths start at
  // the root, so the built-in descriptions must keep the metadata/fields/field shape of the
  // documents they complete.
  const XmlDom::XmlDocument other = HvrUtil::OtherFieldDescriptions();
  EXPECT_EQ(other.SelectNodes("/metadata/fields/field").GetLength(), 4u);
  EXPECT_EQ(other.SelectNodes("/metadata/indexes/index[@type='topic']").GetLength(), 5u);
}

}  // namespace standard_fields_test
