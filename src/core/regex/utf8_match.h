// The engine's regular expressions over UTF-8 text, for callers that hold
// std::string: the text is matched as UTF-16 and the pieces come back as
// UTF-8. Patterns are CRegExp syntax (cregexp.h), without flags.
//
//   RegexMatch("(a)|(b)", "b") == {"b", "", "b"}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRegExp;

// Whether `pattern` matches anywhere in `text`; false for a pattern that does
// not compile.
bool RegexTest(std::string_view pattern, std::string_view text);
// The first match: the whole match, then each group's text, "" for a group
// that took no part. Nothing when it does not match, the pattern does not
// compile, or the matcher gives the search up (cregexp.h).
std::optional<std::vector<std::string>> RegexMatch(std::string_view pattern, std::string_view text);
// The same with an expression compiled once, for callers that match often.
std::optional<std::vector<std::string>> RegexMatch(CRegExp& expression, std::string_view text);
