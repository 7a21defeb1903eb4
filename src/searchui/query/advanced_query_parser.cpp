#include "searchui/query/advanced_query_parser.h"

#include <string>

#include "core/log/log.h"
#include "core/unicode/wide_text.h"
#include "core/util/describe_thrown.h"
#include "core/xml/xml_exception.h"
#include "searchui/query/advanced_query_text.h"
#include "searchui/query/query_grammar.h"
#include "searchui/query/query_lexer.h"
#include "searchui/query/query_parse_tree.h"

namespace searchui {

namespace {

constexpr const char* kAdvancedQueryParserFacility = "QueryParser";

// The root's direct children carry their spans in positions of the tagged
// input; everything further down keeps byte offsets.
void ConvertTopLevelSpans(XmlDom::XmlElement& root, const AdvancedQueryText& query) {
  for (XmlDom::XmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() != 1) continue;
    XmlDom::XmlElement element(child);
    const int offset = ReadDecimalAttribute(element, "offset");
    const int length = ReadDecimalAttribute(element, "length");
    const int32_t position = query.PositionAt(offset);
    const int32_t span =
        length == 0 ? 0 : query.PositionAt(int64_t{offset} + length - 1) - query.PositionAt(offset) + 1;
    element.SetAttribute("offset", std::to_string(position).c_str());
    element.SetAttribute("length", std::to_string(span).c_str());
  }
}

}  // namespace

XmlDom::XmlElement CQelAdvancedQueryParser::Parse(const char16_t* text) const {
  if (text == nullptr || text[0] == 0) return {};
  const uint32_t units = WideStrLen(text);
  if (!AcceptQueryLength(units)) return {};

  AdvancedQueryText query;
  DecodeTaggedQueryText(text, text + units, query);
  if (query.text.empty()) return {};

  try {
    const std::vector<Lexeme> lexemes = LexQueryText(query.text);
    AdvancedQueryParserYaccClass parser(query);
    XmlDom::XmlNode rootNode = ParseQueryTokens(lexemes, parser);
    if (rootNode.IsNull()) return {};
    XmlDom::XmlElement root(rootNode);
    parser.document().AppendChild(root);
    ConvertTopLevelSpans(root, query);
    return root;
  } catch (const QuerySyntaxError& error) {
    LogMessage(kLogWarning, kAdvancedQueryParserFacility, "Query syntax error at byte %u: %s", error.offset(),
               util::DescribeCurrentException().c_str());
  } catch (const XmlDom::XmlDomException&) {
    LogMessage(kLogError, kAdvancedQueryParserFacility, "Query parse tree not built: %s",
               util::DescribeCurrentException().c_str());
  } catch (const XmlDom::InvalidCastException&) {
    LogMessage(kLogError, kAdvancedQueryParserFacility, "Query parse tree not built: %s",
               util::DescribeCurrentException().c_str());
  }
  return {};
}

}  // namespace searchui
