// The element helpers of the field step: null and empty arguments, lookups by
// "name", and merges that copy only what the destination lacks, for names
// and texts of any length and with any quote in them.
#include "layout/resource_document/named_elements.h"

#include <gtest/gtest.h>

#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_namespaces.h"
#include "described_titles.h"

namespace named_elements_test {

using resource_document_testing::XmlText;

XmlDom::XmlDocument ParseText(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

// Each helper gets a null element, a null string or an empty string in turn. Lookups must answer
// with a null element, and no call may change the document, which the last line confirms by
// comparing the whole XML.
TEST(NamedElementsTest, NullAndEmptyArgumentsGiveNothing) {
  const XmlDom::XmlDocument document = ParseText("<m><field name=''/><field name='a'/></m>");
  const XmlDom::XmlElement root = document.GetDocumentElement();
  const XmlDom::XmlElement none;
  EXPECT_TRUE(HvrUtil::AppendElement(none, u"x").IsNull());
  EXPECT_TRUE(HvrUtil::AppendElement(root, nullptr).IsNull());
  EXPECT_TRUE(HvrUtil::AppendElement(root, u"").IsNull());
  EXPECT_TRUE(HvrUtil::SelectElement(none, u"field").IsNull());
  EXPECT_TRUE(HvrUtil::SelectElement(root, nullptr).IsNull());
  EXPECT_TRUE(HvrUtil::SelectElement(root, u"").IsNull());
  EXPECT_TRUE(HvrUtil::SelectElement(root, u"missing").IsNull());
  // A null name finds nothing, although the document has a field whose name is empty; null and
  // empty are different for names. For tags, both are refused.
  EXPECT_TRUE(HvrUtil::FindNamedElement(root, u"field", nullptr).IsNull());
  EXPECT_TRUE(HvrUtil::FindNamedElement(root, nullptr, u"a").IsNull());
  EXPECT_TRUE(HvrUtil::FindOrAppendNamedElement(none, u"field", u"a").IsNull());
  EXPECT_TRUE(HvrUtil::FindOrAppendNamedElement(root, u"", u"a").IsNull());
  EXPECT_TRUE(HvrUtil::FindOrAppendNamedElement(root, u"field", nullptr).IsNull());
  // Merges return nothing, so a refused one can only be seen by the unchanged document: here a
  // null destination, below an empty tag and a null name.
  HvrUtil::MergeNamedElement(root, u"field", u"a", none);
  HvrUtil::MergeNamedElement(root, u"", u"a", root);
  HvrUtil::MergeNamedElement(root, u"field", nullptr, root);
  // An empty name value is a value like any other.
  EXPECT_EQ(XmlText(HvrUtil::FindNamedElement(root, u"field", u"")), "<field name=\"\"/>");
  EXPECT_EQ(XmlText(root), "<m><field name=\"\"/><field name=\"a\"/></m>");
}

TEST(NamedElementsTest, AppendSelectAndFindOrAppend) {
  const XmlDom::XmlDocument document = ParseText("<m><fields/></m>");
  const XmlDom::XmlElement root = document.GetDocumentElement();
  const XmlDom::XmlElement fields = HvrUtil::SelectElement(root, u"fields");
  ASSERT_FALSE(fields.IsNull());
  // The tag has a letter outside ASCII, which the written XML must show as the UTF-8 bytes C3 A9.
  HvrUtil::AppendElement(fields, u"f\u00E9ld");
  const XmlDom::XmlElement made = HvrUtil::FindOrAppendNamedElement(fields, u"field", u"gloss");
  // The second call has to return the node made by the first. Comparing node identity catches a
  // duplicate that would look the same as text.
  EXPECT_TRUE(HvrUtil::FindOrAppendNamedElement(fields, u"field", u"gloss").IsSameNode(made));
  EXPECT_EQ(XmlText(root), "<m><fields><f\xC3\xA9ld/><field name=\"gloss\"/></fields></m>");
}

// Names as resources carry them: apostrophes, quotes, up to 1023 bytes.
TEST(NamedElementsTest, NamesWithQuotesAndOfAnyLengthMatch) {
  // The opening part is 18 bytes, so 1005 times "x" brings the name to 1023. It holds apostrophes
  // and double quotes together, so a lookup that merely wrapped the name in one kind of quote
  // would break.
  const std::string longName = "O'Brien's \"notes\" " + std::string(1023 - 18, 'x');
  ASSERT_EQ(longName.size(), 1023u);
  const std::string names[] = {"it's", "say \"so\"", longName};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.substr(0, 20));
    // Each name gets its own source document, so a match can only come from the field just made.
    XmlDom::XmlDocument source = XmlDom::XmlDocument::CreateNew();
    source.AppendChild(source.CreateElement("fields"));
    const XmlDom::XmlElement from = HvrUtil::FindOrAppendNamedElement(source.GetDocumentElement(), u"field",
                                                                      unicode::Utf16(name).c_str());
    XmlDom::XmlElement title = HvrUtil::AppendElement(from, u"title");
    title.SetText(reinterpret_cast<const XmlDom::XChar*>(("Title of " + name).c_str()));
    // The merge compares children by language as well as by tag and text, so the child needs a
    // language for the second merge to be a full test.
    XmlDom::SetXmlLangAttribute(title, "en");
    EXPECT_TRUE(HvrUtil::FindNamedElement(source.GetDocumentElement(), u"field", unicode::Utf16(name).c_str()).IsSameNode(from));

    const XmlDom::XmlDocument destination = ParseText("<fields/>");
    const XmlDom::XmlElement to = destination.GetDocumentElement();
    // The destination has no such field yet, so the first merge must create it and copy the title
    // below it.
    HvrUtil::MergeNamedElement(source.GetDocumentElement(), u"field", unicode::Utf16(name).c_str(), to);
    const std::string once = XmlText(to);
    EXPECT_NE(once.find("Title of "), std::string::npos) << once;
    // The second merge finds the copy, and its child, by name, language and text.
    HvrUtil::MergeNamedElement(source.GetDocumentElement(), u"field", unicode::Utf16(name).c_str(), to);
    // Equality with the first result shows that a repeated merge adds nothing, neither a second
    // field nor a second title in it.
    EXPECT_EQ(XmlText(to), once);
  }
}

// Of the four source children, the English title and the alias without a language are already
// there. The alias "Surface" exists only in German and the German title not at all, so these two
// are copied, after the existing children and in source order.
TEST(NamedElementsTest, MergeCopiesOnlyWhatTheDestinationLacks) {
  const XmlDom::XmlDocument source = ParseText(
      "<fields><field name='surface'><title xml:lang='en'>Surface Text</title><alias xml:lang='en'>Surface</alias>"
      "<title xml:lang='de'>Oberfl\xC3\xA4" "chen-Text</title><alias>no language</alias></field></fields>");
  const XmlDom::XmlDocument destination = ParseText(
      "<fields><field name='surface'><title xml:lang='en'>Surface Text</title>"
      "<alias xml:lang='de'>Surface</alias><alias>no language</alias></field></fields>");
  const XmlDom::XmlElement to = destination.GetDocumentElement();
  HvrUtil::MergeNamedElement(source.GetDocumentElement(), u"field", u"surface", to);
  // Same tag, same language and same text count as present; an alias in
  // another language does not.
  EXPECT_EQ(XmlText(to),
            "<fields><field name=\"surface\"><title xml:lang=\"en\">Surface Text</title>"
            "<alias xml:lang=\"de\">Surface</alias><alias>no language</alias>"
            "<alias xml:lang=\"en\">Surface</alias><title xml:lang=\"de\">Oberfl\xC3\xA4" "chen-Text</title>"
            "</field></fields>");
  // Without a source element the destination gets an empty one, once.
  HvrUtil::MergeNamedElement(XmlDom::XmlElement(), u"field", u"strongs", to);
  // The source has no "strongs" field either, so this call must find the empty one made just
  // before instead of adding another.
  HvrUtil::MergeNamedElement(source.GetDocumentElement(), u"field", u"strongs", to);
  const std::string xml = XmlText(to);
  // Equal first and last positions mean at most one such field. They would also be equal if there
  // were none, which the next check rules out.
  EXPECT_EQ(xml.find("<field name=\"strongs\"/>"), xml.rfind("<field name=\"strongs\"/>"));
  EXPECT_NE(xml.find("<field name=\"strongs\"/>"), std::string::npos);
}

}  // namespace named_elements_test
