// The recursive-descent parser of the advanced query language
// (docs/query-language.md). Each rule reduces through its production's
// action; a syntax error throws QuerySyntaxError and leaves no tree.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "searchui/query/query_lexer.h"
#include "searchui/query/query_parse_tree.h"

namespace searchui {

// Nesting (parentheses, functions, fields, prefixes, not, quantifiers) deeper
// than this is a syntax error, so hostile text cannot exhaust the stack.
inline constexpr int kMaxQueryNesting = 256;

class QuerySyntaxError : public std::runtime_error {
 public:
  QuerySyntaxError(uint32_t offset, const std::string& message) : std::runtime_error(message), offset_(offset) {}
  uint32_t offset() const noexcept { return offset_; }

 private:
  uint32_t offset_;
};

// The root "query" node of the tokens, which end in eof or the error token.
XmlDom::XmlNode ParseQueryTokens(const std::vector<Lexeme>& lexemes, AdvancedQueryParserYaccClass& actions);

}  // namespace searchui
