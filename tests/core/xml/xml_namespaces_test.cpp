/*
 * Checks the helpers that write xml:lang and a default namespace. Each result is compared as
 * serialised text and then queried with XPath, so that both the markup and the namespace binding
 * inside the tree are covered.
 */
#include "core/xml/xml_namespaces.h"

#include <gtest/gtest.h>

#include <string>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"

namespace {

TEST(XmlNamespacesTest, XmlLangIsSetInTheXmlNamespace) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  XmlDom::XmlElement root = document.CreateElement("r");
  document.AppendChild(root);
  root.SetAttribute("name", "x");
  XmlDom::SetXmlLangAttribute(root, "de");
  XmlDom::SetXmlLangAttribute(root, "en");  // replaces, in place
  root.SetAttribute("last", "y");
  EXPECT_EQ(std::string(root.GetXml().chars()), R"(<r name="x" xml:lang="en" last="y"/>)");
  EXPECT_EQ(GetXmlLang(root).view(), u"en");
  EXPECT_FALSE(document.SelectSingleNode("/r[@xml:lang='en']").IsNull());
  // A null element has to be accepted quietly: a throw here would fail the test.
  XmlDom::XmlElement none;
  XmlDom::SetXmlLangAttribute(none, "en");
}

TEST(XmlNamespacesTest, DefaultNamespacePutsTheElementInIt) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  XmlDom::XmlElement root = document.CreateElement("r");
  document.AppendChild(root);
  XmlDom::XmlElement paragraph = document.CreateElement("p");
  root.AppendChild(paragraph);
  XmlDom::SetDefaultNamespace(paragraph, "http://www.w3.org/1999/xhtml");
  paragraph.SetText("text");
  EXPECT_EQ(std::string(root.GetXml().chars()), R"(<r><p xmlns="http://www.w3.org/1999/xhtml">text</p></r>)");
  // An unprefixed name in XPath 1.0 means no namespace, so the paragraph is found only through a
  // registered prefix, although its markup shows none.
  root.RegisterNamespace("h", "http://www.w3.org/1999/xhtml");
  EXPECT_FALSE(root.SelectSingleNode("h:p").IsNull());
  EXPECT_TRUE(root.SelectSingleNode("p").IsNull());
}

}  // namespace
