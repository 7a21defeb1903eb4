/*
 * Answers two lookups for the query language: the name of a token identifier, and the unit meant
 * by a distance word. Both read constant tables and return pointers or views into static storage,
 * so results stay valid and nothing is allocated.
 */
#include "searchui/query/query_tokens.h"

#include <array>
#include <utility>

namespace searchui {

namespace {

// Entries must stand in the order of QueryToken, since the index is the identifier minus
// kTokenText: 52 reads entry 0, 94 reads entry 42.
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
// Stops the build when a token is added without a name (94 - 52 + 1 = 43); it can't notice two
// names swapped.
static_assert(kTokenNamedOperatorEnd - kTokenText + 1 == kNames.size());

}  // namespace

std::string_view DistanceUnit(std::string_view word) noexcept {
  static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
      {"char", "character"},       {"chars", "character"}, {"character", "character"},
      {"characters", "character"}, {"word", "word"},       {"words", "word"},
      {"clause", "clause"},        {"clauses", "clause"},  {"sentence", "sentence"},
      {"sentences", "sentence"},   {"sent", "sentence"},   {"paragraph", "paragraph"},
      {"paragraphs", "paragraph"}, {"para", "paragraph"},
  };
  for (const auto& [name, unit] : kUnits) {
    // Equal lengths are required first, which keeps word[i] in range below.
    if (name.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      char c = word[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == name[i];
    }
    if (same) return unit;
  }
  return {};
}

const char* QueryTokenName(int token) noexcept {
  if (token == kTokenEof) return "eof";
  if (token == kTokenError) return "%error";
  if (token >= kTokenText && token <= kTokenNamedOperatorEnd) return kNames[token - kTokenText];
  return "SSLexTokenNotFound";
}

}  // namespace searchui
