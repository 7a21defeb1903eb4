// Text as an XPath string literal: the written form, and that an expression
// built with it selects exactly the element whose attribute holds the text,
// whatever quotes the text holds.
#include "core/xml/xpath_literal.h"

#include <gtest/gtest.h>

#include <string>

#include "xml_test_support.h"

namespace {

TEST(XPathStringLiteral, WrittenForms) {
  const struct {
    std::string text;
    const char* literal;
  } cases[] = {
      {"love", R"("love")"},
      {"", R"("")"},
      {"it's", R"("it's")"},
      {"a\"b", R"(concat("a", '"', "b"))"},
      {"say \"hi\"", R"(concat("say ", '"', "hi", '"', ""))"},
      {"\"", R"(concat("", '"', ""))"},
      {"\"ab\"", R"(concat("", '"', "ab", '"', ""))"},
      {"both ' and \"", R"(concat("both ' and ", '"', ""))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(XPathStringLiteral(c.text), c.literal);
  }
}

TEST(XPathStringLiteral, SelectsExactlyTheElementHoldingTheText) {
  const XmlDom::XmlDocument document = xmltest::Parse(
      "<r>"
      "<e n=\"plain\" v=\"love\"/>"
      "<e n=\"apostrophe\" v=\"it's\"/>"
      "<e n=\"quote\" v='a\"b'/>"
      "<e n=\"both\" v=\"both ' and &quot;\"/>"
      "<e n=\"only quote\" v='\"'/>"
      "<e n=\"quoted\" v='\"ab\"'/>"
      "<e n=\"empty\" v=\"\"/>"
      "</r>");
  ASSERT_FALSE(document.IsNull());
  const struct {
    std::string text;
    const char* selected;  // the "n" of the one element selected, or none
  } cases[] = {
      {"love", "plain"},
      {"it's", "apostrophe"},
      {"a\"b", "quote"},
      {"both ' and \"", "both"},
      {"\"", "only quote"},
      {"\"ab\"", "quoted"},
      {"", "empty"},
      // Texts that would widen an expression spliced together.
      {"x\" or \"1\"=\"1", nullptr},
      {"x' or '1'='1", nullptr},
      {"a", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string expression = "/r/e[@v=" + XPathStringLiteral(c.text) + "]";
    XmlDom::XmlNodeList found = document.SelectNodes(expression.c_str());
    if (c.selected == nullptr) {
      EXPECT_EQ(found.GetLength(), 0u);
      continue;
    }
    ASSERT_EQ(found.GetLength(), 1u);
    EXPECT_EQ(xmltest::Str(XmlDom::XmlElement(found.GetItem(0)).GetAttribute("n")), c.selected);
  }
}

}  // namespace
