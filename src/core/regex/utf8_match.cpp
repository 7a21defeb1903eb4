/*
 * Runs a CRegExp over UTF-8 by converting pattern and text to UTF-16, matching there, and cutting
 * the returned (start, length) ranges out of the converted text before each piece goes back to
 * UTF-8. The overload taking a pattern compiles it and hands over to the one taking an expression,
 * so both build their pieces alike.
 */
#include "core/regex/utf8_match.h"

#include "core/regex/cregexp.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace {

unicode::ustring Units(std::string_view text) { return UTF8ToUString(text.data(), text.size()); }

}  // namespace

bool RegexTest(std::string_view pattern, std::string_view text) {
  CRegExp expression;
  if (!expression.SetPattern(Units(pattern).c_str())) return false;
  return expression.IsMatch(Units(text).c_str());
}

std::optional<std::vector<std::string>> RegexMatch(std::string_view pattern, std::string_view text) {
  CRegExp expression;
  if (!expression.SetPattern(Units(pattern).c_str())) return std::nullopt;
  return RegexMatch(expression, text);
}

std::optional<std::vector<std::string>> RegexMatch(CRegExp& expression, std::string_view text) {
  const unicode::ustring units = Units(text);
  const MatchRanges ranges = expression.Match(units.c_str());
  if (ranges.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  pieces.reserve(ranges.size());
  const std::u16string_view view(units.c_str(), units.size());
  for (const auto& [start, length] : ranges) {
    // Each range yields one piece, so a piece's index stays its group's index. A start past the
    // end must not reach substr, which would throw.
    if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= view.size()) {
      pieces.emplace_back();
      continue;
    }
    pieces.push_back(
        UnicodeRangeToUTF8(view.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length))));
  }
  return pieces;
}
