#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"

using unicode::ustring;

namespace {

std::u16string unitsOf(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

TEST(GetXmlLang, ReadsTheStandardAttributeOnly) {
  std::string text =
      "<r xmlns:other='urn:other'><a xml:lang='el-GR'/><b lang='de'/><c other:lang='fr'/>"
      "<d xml:lang='\xC3\xA9s'/></r>";
  std::vector<char> buffer(text.begin(), text.end());
  XmlDom::XmlDocument doc = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
  ASSERT_FALSE(doc.IsNull());
  auto element = [&](const char* path) { return XmlDom::XmlElement(doc.SelectSingleNode(path)); };
  EXPECT_EQ(u"el-GR", unitsOf(GetXmlLang(element("/r/a"))));
  EXPECT_EQ(u"", unitsOf(GetXmlLang(element("/r/b"))));
  EXPECT_EQ(u"", unitsOf(GetXmlLang(element("/r/c"))));
  EXPECT_EQ(u"\u00E9s", unitsOf(GetXmlLang(element("/r/d"))));
  EXPECT_EQ(u"", unitsOf(GetXmlLang(XmlDom::XmlElement())));
}

}  // namespace
