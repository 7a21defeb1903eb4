// Copies of nodes from one document into another: the copy belongs to the
// target, so it can be linked there and outlives its source.
#include <gtest/gtest.h>

#include "core/xml/xml_import.h"
#include "xml_test_support.h"

namespace xml_import_test {

using xmltest::Parse;
using xmltest::Str;
using xmltest::X;

TEST(XmlImportTest, DeepCopyLinksIntoTheTargetAndOutlivesTheSource) {
  XmlDom::XmlDocument target = Parse("<fields/>");
  XmlDom::XmlNode copy;
  {
    const XmlDom::XmlDocument source = Parse(
        "<m xmlns:q='urn:q'><field name='surface'><title xml:lang='de'>Oberfl\xC3\xA4" "che</title>"
        "<q:alias>S</q:alias></field></m>");
    const XmlDom::XmlNode field = source.SelectSingleNode(X("/m/field"));
    copy = XmlDom::ImportNode(target, field, true);
    EXPECT_TRUE(copy.GetOwnerDocument().IsSameNode(target));
    EXPECT_TRUE(copy.GetParentNode().IsNull());
    // The source is unchanged.
    EXPECT_FALSE(source.SelectSingleNode(X("/m/field/title")).IsNull());
  }
  target.GetDocumentElement().AppendChild(copy);
  // A namespace declared above the copied node is declared on the copy.
  EXPECT_EQ(Str(target.GetDocumentElement().GetXml()),
            "<fields><field xmlns:q=\"urn:q\" name=\"surface\"><title xml:lang=\"de\">Oberfl\xC3\xA4" "che</title>"
            "<q:alias>S</q:alias></field></fields>");
  const XmlDom::XmlElement title(target.SelectSingleNode(X("/fields/field/title[@xml:lang='de']")));
  ASSERT_FALSE(title.IsNull());
  EXPECT_EQ(Str(title.GetAttributeNS(X("http://www.w3.org/XML/1998/namespace"), X("lang"))), "de");
}

TEST(XmlImportTest, ShallowCopyKeepsAttributesOnly) {
  XmlDom::XmlDocument target = XmlDom::XmlDocument::CreateNew();
  const XmlDom::XmlDocument source = Parse("<field name='gloss'><title>Gloss</title></field>");
  const XmlDom::XmlElement copy(XmlDom::ImportNode(target, source.GetDocumentElement(), false));
  EXPECT_EQ(Str(copy.GetAttribute(X("name"))), "gloss");
  EXPECT_FALSE(copy.HasChildNodes());
}

TEST(XmlImportTest, NullAndUnsupportedNodes) {
  XmlDom::XmlDocument target = Parse("<a/>");
  const XmlDom::XmlDocument source = Parse("<b c='d'>text</b>");
  EXPECT_TRUE(XmlDom::ImportNode(target, XmlDom::XmlNode(), true).IsNull());
  EXPECT_THROW(XmlDom::ImportNode(target, source, true), XmlDom::XmlDomException);
  const XmlDom::XmlNode attribute = source.GetDocumentElement().GetAttributeNode(X("c"));
  EXPECT_THROW(XmlDom::ImportNode(target, attribute, true), XmlDom::XmlDomException);
  // A text node is copied like any other child.
  const XmlDom::XmlNode text = XmlDom::ImportNode(target, source.GetDocumentElement().GetFirstChild(), true);
  target.GetDocumentElement().AppendChild(text);
  EXPECT_EQ(Str(target.GetDocumentElement().GetXml()), "<a>text</a>");
  // A null document cannot make nodes.
  XmlDom::XmlDocument none;
  EXPECT_THROW(XmlDom::ImportNode(none, text, true), XmlDom::XmlDomException);
}

}  // namespace xml_import_test
