// The basic search's query document: the typed text, the cleaned
// translation and the sorted, escaped resources, each read back by the
// engine's query reader and range parser.
#include "searchui/query_document_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "query_translation_fixture.h"
#include "search/range/search_range_parser.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace query_document_builder_test {
namespace {

using searchui::BuildBasicSearchQuery;

std::string Text(const XmlDom::XmlNode& node) {
  const XmlDom::XmlString text = node.GetRawText();
  return text.IsNull() ? std::string() : std::string(text.chars());
}

// The translated "query" element: the one between the options and the range.
XmlDom::XmlElement QueryOf(const XmlDom::XmlElement& root) { return root.FindChildElement("query"); }

// The texts of the query's "term" elements, in document order.
std::vector<std::string> TermTexts(const XmlDom::XmlElement& root) {
  std::vector<std::string> texts;
  XmlDom::XmlNodeList terms = QueryOf(root).SelectNodes(".//term");
  for (XmlDom::XmlNode term = terms.NextNode(); !term.IsNull(); term = terms.NextNode()) texts.push_back(Text(term));
  return texts;
}

std::vector<std::string> RangeResources(const XmlDom::XmlElement& root) {
  KardoRes::CSearchRangeParserImpl range;
  range.ParseRange(root);
  std::vector<std::string> resources;
  for (const KardoRes::RangeEntry& entry : range.Resources())
    resources.push_back(UnicodeRangeToUTF8(entry.identifier.view()));
  return resources;
}

class QueryDocumentBuilderTest : public ::testing::Test {
 protected:
  vestamar::test::AliasDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered{dataTypes};
};

TEST_F(QueryDocumentBuilderTest, WholeDocumentIsReadByTheEngine) {
  const XmlDom::XmlElement root = BuildBasicSearchQuery("love AND world", {"VM:WEB", "VM:KJV"});
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(std::string(root.GetTagName().chars()), "qel-search-query");
  EXPECT_EQ(Text(root.FindChildElement("original-query")), "love AND world");
  const XmlDom::XmlElement level = root.FindChildElement("options").FindChildElement("document-level");
  EXPECT_EQ(std::string(level.GetAttribute("name").chars()), "section");
  EXPECT_EQ(TermTexts(root), (std::vector<std::string>{"love", "world"}));
  EXPECT_EQ(vestamar::test::EngineReading(std::string(QueryOf(root).GetXml().chars())), "");
  EXPECT_EQ(RangeResources(root), (std::vector<std::string>{"VM:KJV", "VM:WEB"}));
}

TEST_F(QueryDocumentBuilderTest, ResourcesAreSortedIgnoringCase) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {{"C", "a", "B"}, {"a", "B", "C"}},
      {{"vm:web", "VM:KJV", "VM:ASV"}, {"VM:ASV", "VM:KJV", "vm:web"}},
      {{"ab", "A", "AB"}, {"A", "AB", "ab"}},  // equal but for case: still one fixed order
      {{}, {}},
  };
  for (const Case& c : cases) {
    const XmlDom::XmlElement root = BuildBasicSearchQuery("love", c.given);
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(RangeResources(root), c.written) << c.given.size();
  }
}

// The typed text reaches the document unchanged; only the translation's
// term text is cleaned for the searcher.
TEST_F(QueryDocumentBuilderTest, TermTextIsCleanedButNotTheTypedText) {
  struct Case {
    const char* typed;
    std::vector<std::string> terms;
  };
  const Case cases[] = {
      {"John 3:16", {"John 3 16"}},  {"love?", {"love "}},    {"lo?e", {"lo?e"}},
      {"? AND love", {"?", "love"}}, {"foo_bar", {"foobar"}}, {"_ AND love", {"_", "love"}},
      {"\"a_b:c?\"", {"ab c "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const XmlDom::XmlElement root = BuildBasicSearchQuery(c.typed, {"VM:KJV"});
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(Text(root.FindChildElement("original-query")), c.typed);
    EXPECT_EQ(TermTexts(root), c.terms);
  }
}

// Text from users and IDs from resource files may hold markup characters;
// they come back exactly and never change the document's shape.
TEST_F(QueryDocumentBuilderTest, MarkupInTextAndIdsIsEscaped) {
  const std::string typed = R"("a<b>&'c'" OR x)";
  const std::vector<std::string> ids = {R"(VM:"/><resource resource-id="EVIL)", "VM:A&B", "VM:<x>"};
  const XmlDom::XmlElement root = BuildBasicSearchQuery(typed, ids);
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(Text(root.FindChildElement("original-query")), typed);
  EXPECT_EQ(RangeResources(root),
            (std::vector<std::string>{R"(VM:"/><resource resource-id="EVIL)", "VM:<x>", "VM:A&B"}));
  EXPECT_EQ(root.FindChildElement("range").SelectNodes("resource").GetLength(), 3u);
}

// An ID the document cannot hold as written lost its bytes on the way in:
// "\xd8" became an empty ID, "A\xffB" another resource's, a control
// character U+FFFD (two such IDs one resource). An ID given twice is named
// once.
TEST_F(QueryDocumentBuilderTest, EachIdIsNamedOnceAndOneTheDocumentCannotHoldIsLeftOut) {
  const std::vector<std::string> ids = {"VM:KJV", "\xd8", "VM:A\xff" "B", "VM:\xc3\xa9t\xc3\xa9", "VM:KJV", "\x02", "VM:\tX"};
  const XmlDom::XmlElement root = BuildBasicSearchQuery("love", ids);
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(RangeResources(root), (std::vector<std::string>{"VM:KJV", "VM:\xc3\xa9t\xc3\xa9"}));
}

TEST_F(QueryDocumentBuilderTest, NothingToSearchGivesNoDocument) {
  for (const char* typed : {"", "AND", "(love", "\"", "love AND"}) {
    EXPECT_TRUE(BuildBasicSearchQuery(typed, {"VM:KJV"}).IsNull()) << typed;
  }
}

// The translation writes "xml:lang" for language-tagged text; cleaning the
// colon there would leave no document at all.
TEST_F(QueryDocumentBuilderTest, LanguageTaggedQueryStaysWellFormed) {
  const XmlDom::XmlElement root = BuildBasicSearchQuery("{he}אור{/} AND light", {"VM:WLC"});
  ASSERT_FALSE(root.IsNull());
  const std::string query(QueryOf(root).GetXml().chars());
  EXPECT_NE(query.find("xml:lang=\"he\""), std::string::npos) << query;
  EXPECT_EQ(vestamar::test::EngineReading(query), "");
}

TEST_F(QueryDocumentBuilderTest, DebugLineOnlyWithDebugLogging) {
  {
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    const XmlDom::XmlElement root = BuildBasicSearchQuery("love", {"VM:KJV"});
    const std::vector<std::string> lines = vestamar::test::logLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "DEBUG SearchDialog: Basic Search issuing query: " + std::string(root.GetXml().chars()));
  }
  {
    vestamar::test::CapturedLog log(2, vestamar::test::CapturedLog::StandardError::kSwallow);
    BuildBasicSearchQuery("love", {"VM:KJV"});
    EXPECT_TRUE(vestamar::test::logLines(log).empty());
  }
}

}  // namespace
}  // namespace query_document_builder_test
