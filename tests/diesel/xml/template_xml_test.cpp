#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "diesel/xml/template_xml.h"

namespace {

using XmlDom::XChar;

const XChar* X(const char* text) { return reinterpret_cast<const XChar*>(text); }

std::string TemplateUtf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.begin(), text.end()); }

unicode::ustring FromUtf8(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

XmlDom::XmlDocument Parse(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  return XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
}

// ---- MatchLanguage --------------------------------------------------------

struct LanguageCase {
  const char* preferences;
  std::vector<const char*> tags;  // null: an element without xml:lang
  int expected;                   // index of the chosen element, -1 for none
};

// A document with one <t> per tag, its text the element's index.
XmlDom::XmlDocument TaggedDocument(const std::vector<const char*>& tags) {
  std::string xml = "<r>";
  for (size_t i = 0; i < tags.size(); ++i) {
    xml += tags[i] ? "<t xml:lang=\"" + std::string(tags[i]) + "\">" : std::string("<t>");
    xml += std::to_string(i) + "</t>";
  }
  xml += "</r>";
  return Parse(xml);
}

int ChosenIndex(const XmlDom::XmlNode& node) {
  if (node.IsNull()) return -1;
  return std::stoi(std::string(node.GetText().chars()));
}

TEST(MatchLanguageTest, ChoosesTheBestFittingElement) {
  const LanguageCase cases[] = {
      {"en", {"de", "en-US", "en"}, 2},         // exact beats primary part
      {"en", {"de", "en-US"}, 1},               // en-US adds a part to en (4)
      {"en-GB", {"en-US", "en"}, 1},            // the bare primary part (5) beats a sibling (3)
      {"fr en", {"en", "fr-CA"}, 0},            // fr reaches only 4, en exactly 6
      {"en fr", {"fr", "en-US"}, 0},            // 4 for en, 6 for fr
      {"en fr", {"fr", "en"}, 1},               // 6 for the first preference ends the walk
      {"EN", {"de", "en"}, 1},                  // ASCII letters ignore case
      {"", {nullptr}, 0},                       // an empty list fits an untagged element exactly
      {"en", {"de", nullptr}, 1},               // untagged (2) beats another language (1)
      {"ja", {"de", "fr"}, 0},                  // nothing fits: the first element
      {"en", {"en-US", "en-GB"}, 0},            // ties keep the earlier element
      {"  de   en ", {"en", "de"}, 1},          // runs of blanks give no empty preference
      {"zh-Hant-TW", {"zh-Hant", "zh-Hant-HK"}, 1},  // zh-Hant alone has the primary part zh
      {"x-a", {"de", "X-a"}, 1},                // an element's private-use prefix in either case
      {"X-a", {"x-a", "x"}, 1},                 // a preference's only in lower case: primary X
      {"en", {}, -1},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(std::string("preferences \"") + c.preferences + "\"");
    XmlDom::XmlDocument document = TaggedDocument(c.tags);
    ASSERT_FALSE(document.IsNull());
    XmlDom::XmlNodeList nodes = document.SelectNodes(X("/r/t"));
    const unicode::ustring preferences = FromUtf8(c.preferences);
    EXPECT_EQ(ChosenIndex(MatchLanguage(preferences.c_str(), nodes)), c.expected);
  }
}

TEST(MatchLanguageTest, ReadsTheListFromItsCurrentPositionAndSkipsNonElements) {
  XmlDom::XmlDocument document = Parse("<r><t xml:lang=\"en\">0</t><t xml:lang=\"de\">1</t></r>");
  XmlDom::XmlNodeList nodes = document.SelectNodes(X("/r/t"));
  nodes.NextNode();
  EXPECT_EQ(ChosenIndex(MatchLanguage(u"en", nodes)), 1);

  // Attribute nodes carry no language: they count as untagged.
  XmlDom::XmlNodeList attributes = document.SelectNodes(X("/r/t/@xml:lang"));
  const XmlDom::XmlNode chosen = MatchLanguage(nullptr, attributes);
  ASSERT_FALSE(chosen.IsNull());
  EXPECT_STREQ(chosen.GetText().chars(), "en");
}

// ---- QuoteXPathLiteral ----------------------------------------------------

TEST(QuoteXPathLiteralTest, PicksTheDelimiterTheTextDoesNotHold) {
  const struct {
    const char* text;
    const char* literal;
  } cases[] = {
      {"abc", "\"abc\""},
      {"", "\"\""},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"a'b\"c", "concat(\"a'b\", '\"', \"c\")"},
      {"\"'", "concat(\"\", '\"', \"'\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TemplateUtf8(QuoteXPathLiteral(FromUtf8(c.text))), c.literal);
  }
}

TEST(QuoteXPathLiteralTest, SelectsExactlyTheElementWhoseAttributeHoldsTheText) {
  const std::vector<std::string> values = {
      "plain", "it's", "say \"hi\"", "both ' and \"", "\"'\"", "'\"'", "\"\"", "''", "", "x\"", "\"x", "ä \"ö\" 'ü'",
  };
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  XmlDom::XmlElement root = document.CreateElement(X("r"));
  document.AppendChild(root);
  for (size_t i = 0; i < values.size(); ++i) {
    XmlDom::XmlElement element = document.CreateElement(X("e"));
    element.SetAttribute(X("v"), X(values[i].c_str()));
    element.SetAttribute(X("id"), X(std::to_string(i).c_str()));
    root.AppendChild(element);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    const std::string xpath = "/r/e[@v=" + TemplateUtf8(QuoteXPathLiteral(FromUtf8(values[i]))) + "]";
    XmlDom::XmlNodeList found = document.SelectNodes(X(xpath.c_str()));
    ASSERT_EQ(found.GetLength(), 1u) << xpath;
    const XmlDom::XmlElement element(found.NextNode());
    EXPECT_STREQ(element.GetAttribute(X("id")).chars(), std::to_string(i).c_str());
  }
}

// ---- XmlStringToText ------------------------------------------------------

TEST(XmlStringToTextTest, DecodesUtf8UpToTheFirstZero) {
  EXPECT_TRUE(XmlStringToText(XmlDom::XmlString()).empty());
  EXPECT_TRUE(XmlStringToText(XmlDom::XmlString("")).empty());

  const unicode::ustring text = XmlStringToText(XmlDom::XmlString("G\xC3\xBC\xC3\x9F" "e \xF0\x9D\x94\x84"));
  const std::u16string expected = u"G\u00FC\u00DFe \U0001D504";
  EXPECT_EQ(std::u16string(text.begin(), text.end()), expected);

  // An overlong 0 ends the text.
  EXPECT_EQ(TemplateUtf8(XmlStringToText(XmlDom::XmlString("ab\xC0\x80" "cd"))), "ab");
}

}  // namespace
