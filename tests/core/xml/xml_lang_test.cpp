/*
 * Checks that GetXmlLang reads the language only from the attribute in the standard xml namespace
 * and gives an empty text otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"

using unicode::ustring;

namespace {


TEST(GetXmlLang, ReadsTheStandardAttributeOnly) {
  std::string text =
      "<r xmlns:other='urn:other'><a xml:lang='el-GR'/><b lang='de'/><c other:lang='fr'/>"
      "<d xml:lang='\xC3\xA9s'/></r>";
  std::vector<char> buffer(text.begin(), text.end());
  XmlDom::XmlDocument doc = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
  ASSERT_FALSE(doc.IsNull());
  auto element = [&](const char* path) { return XmlDom::XmlElement(doc.SelectSingleNode(path)); };
  EXPECT_EQ(u"el-GR", GetXmlLang(element("/r/a")).view());
  EXPECT_EQ(u"", GetXmlLang(element("/r/b")).view());
  // The local name matches, but the prefix is bound to another namespace.
  EXPECT_EQ(u"", GetXmlLang(element("/r/c")).view());
  // The two UTF-8 bytes C3 A9 come back as the single UTF-16 unit U+00E9.
  EXPECT_EQ(u"\u00E9s", GetXmlLang(element("/r/d")).view());
  EXPECT_EQ(u"", GetXmlLang(XmlDom::XmlElement()).view());
}

}  // namespace
