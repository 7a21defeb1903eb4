#include "searchui/query/query_tokens.h"

#include <array>

namespace searchui {

namespace {

constexpr std::array<const char*, 43> kNames = {
    "text",
    "openParen",
    "closeParen",
    "implies",
    "iff",
    "or",
    "xor",
    "and",
    "andnot",
    "not",
    "followedBy",
    "precededBy",
    "before",
    "after",
    "within",
    "near",
    "andequals",
    "notequals",
    "forAll",
    "forAny",
    "match",
    "filter",
    "required",
    "optional",
    "comma",
    "exclude",
    "hash",
    "operator",
    "namedOperatorStart",
    "colon",
    "semicolon",
    "doubleQuote",
    "slash",
    "number",
    "numberRange",
    "plus",
    "minus",
    "doubleQuoteString",
    "doubleQuoteEnd",
    "slashString",
    "slashEnd",
    "namedOperator",
    "namedOperatorEnd",
};
static_assert(kTokenNamedOperatorEnd - kTokenText + 1 == kNames.size());

}  // namespace

const char* QueryTokenName(int token) noexcept {
  if (token == kTokenEof) return "eof";
  if (token == kTokenError) return "%error";
  if (token >= kTokenText && token <= kTokenNamedOperatorEnd) return kNames[token - kTokenText];
  return "SSLexTokenNotFound";
}

}  // namespace searchui
