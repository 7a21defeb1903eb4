// The expression and wildcard forms of a term's text: "/regex/" words
// between separators, or words with "*" and "?"; and how such a word becomes
// a regular expression, or a prefix when the expression only asks for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SearchUtil {

enum class TermTextForm { kPlain, kExpression, kWildcard };

// Expression form: every word between separators (general category Z) is
// one "/.../" with no separator inside, and there is at least one. Else
// wildcard form when the text holds "*" or "?"; else plain.
TermTextForm ExamineTermText(std::u16string_view text);

// A word of a text in expression or wildcard form, rewritten in place: a
// "/.../" word becomes its expression anchored at both ends, a word with "*"
// or "?" the regular expression of the wildcard ("//" is left alone); either becomes a prefix
// when the expression is just "^literal", "^literal.*" or "^literal.*$".
// Answers the word's new match kind, or `kind` for a word left alone.
std::uint32_t RewriteExpressionWord(std::u16string& word, std::uint32_t kind);

// The literal of "^literal", "^literal.*" or "^literal.*$" with escapes
// resolved ("^a\.b.*" gives "a.b"); false for any other expression or an
// empty literal.
bool RegularExpressionPrefix(std::u16string_view expression, std::u16string& prefix);

}  // namespace SearchUtil
