// The parser's refusals and the tree actions whose edge cases the golden
// trees cannot isolate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/query_parse_tree.h"

namespace {

using searchui::AdvancedQueryParserStackElement;

bool ParsesToTree(const std::u16string& text) {
  return !searchui::CQelAdvancedQueryParser().Parse(text.c_str()).IsNull();
}

std::u16string Repeated(const std::u16string& piece, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(AdvancedQueryParser, NothingToParseGivesANullElement) {
  const searchui::CQelAdvancedQueryParser parser;
  EXPECT_TRUE(parser.Parse(nullptr).IsNull());
  EXPECT_TRUE(parser.Parse(u"").IsNull());
  EXPECT_TRUE(parser.Parse(u"   ").IsNull());
  // Markup around nothing decodes to no text at all.
  EXPECT_TRUE(parser.Parse(u"\xDB40\xDC01\xDB40\xDC68\xDB40\xDC65\xDB40\xDC01\xDB40\xDC7F").IsNull());
}

TEST(AdvancedQueryParser, NestingIsBoundedAndOversizeTextRefused) {
  struct Case {
    const char* name;
    std::u16string text;
    bool parses;
  };
  const std::vector<Case> cases = {
      {"256 parentheses", Repeated(u"(", 256) + u"a" + Repeated(u")", 256), true},
      {"257 parentheses", Repeated(u"(", 257) + u"a" + Repeated(u")", 257), false},
      {"deep not", Repeated(u"NOT ", 300) + u"a", false},
      {"deep exclusion", Repeated(u"!", 300) + u"a", false},
      {"deep fields", Repeated(u"f:", 300) + u"a", false},
      {"deep functions", Repeated(u"f(", 300) + u"a" + Repeated(u")", 300), false},
      {"long flat chain", Repeated(u"a AND ", 5000) + u"a", true},
      {"long right-leaning implies", Repeated(u"a IMPLIES ", 2000) + u"a", true},
      {"at the size limit", Repeated(u"a ", 32767) + u"ab", true},
      {"beyond the size limit", Repeated(u"a ", 32768) + u"a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsesToTree(c.text), c.parses) << c.name;
}

// Actions run directly over symbols whose nodes are built by hand.
class QueryTreeActions : public ::testing::Test {
 protected:
  QueryTreeActions() : actions_(text_) {}

  AdvancedQueryParserStackElement Node(const char* name, std::vector<XmlDom::XmlNode> children = {}) {
    AdvancedQueryParserStackElement symbol;
    XmlDom::XmlElement element = actions_.document().CreateElement(name);
    for (const XmlDom::XmlNode& child : children) element.AppendChild(child);
    symbol.node = element;
    return symbol;
  }

  std::string Xml(const AdvancedQueryParserStackElement& symbol) {
    const XmlDom::XmlString xml = symbol.node.GetXml();
    return xml.IsNull() ? std::string() : std::string(xml.chars());
  }

  searchui::AdvancedQueryText text_;
  searchui::AdvancedQueryParserYaccClass actions_;
};

TEST_F(QueryTreeActions, MergingNeverNestsAnElementInOneOfItsName) {
  const AdvancedQueryParserStackElement a = Node("a"), b = Node("b"), c = Node("c"), d = Node("d");

  // A natural and a term: the term joins the natural.
  const AdvancedQueryParserStackElement natural = Node("natural", {a.node, b.node});
  const AdvancedQueryParserStackElement withTerm = actions_.Reduce(54, std::vector{natural, c});
  EXPECT_TRUE(withTerm.node.IsSameNode(natural.node));
  EXPECT_EQ(Xml(withTerm), "<natural><a/><b/><c/></natural>");

  // Two naturals: the second's children move over in order, leaving it empty.
  const AdvancedQueryParserStackElement left = Node("natural", {a.node});
  const AdvancedQueryParserStackElement right = Node("natural", {b.node, c.node});
  const AdvancedQueryParserStackElement merged = actions_.Reduce(56, std::vector{left, right});
  EXPECT_EQ(Xml(merged), "<natural><a/><b/><c/></natural>");
  EXPECT_FALSE(right.node.HasChildNodes());

  // Two terms: a new natural holding both.
  EXPECT_EQ(Xml(actions_.Reduce(54, std::vector{d, Node("e")})), "<natural><d/><e/></natural>");

  // and from the constraint list flattens; the binary and always nests.
  const AdvancedQueryParserStackElement separator;
  const AdvancedQueryParserStackElement flat =
      actions_.Reduce(101, std::vector{Node("and", {Node("x").node}), separator, Node("and", {Node("y").node})});
  EXPECT_EQ(Xml(flat), "<and><x/><y/></and>");
  const AdvancedQueryParserStackElement nested =
      actions_.Reduce(92, std::vector{Node("and", {Node("x").node}), separator, Node("y")});
  EXPECT_EQ(Xml(nested), "<and offset=\"0\" length=\"0\"><and><x/></and><y/></and>");
}

TEST_F(QueryTreeActions, ProductionsWithoutActionBuildNothing) {
  for (int production : {0, 104, -1}) {
    EXPECT_TRUE(actions_.Reduce(production, std::vector{Node("a")}).node.IsNull()) << production;
  }
  // A symbol the production does not have reads as empty.
  EXPECT_TRUE(actions_.Reduce(8, std::vector{Node("a")}).node.IsNull());
}

}  // namespace
