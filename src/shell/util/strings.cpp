#include "shell/util/strings.h"

#include "core/regex/cregexp.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace shell {

std::u16string NewUint16String(std::string_view text) {
  unicode::ustring units = UTF8ToUString(text.data(), text.size());
  return std::u16string(units.c_str(), units.size());
}

XmlDom::XmlString NewXmlString(const std::string& text) { return XmlDom::XmlString::Copy(text.c_str()); }

std::string StringWithXmlString(const XmlDom::XmlString& text) {
  return text.IsNull() ? std::string() : std::string(text.chars());
}

bool RegexTest(std::string_view pattern, std::string_view text) {
  CRegExp expression;
  if (!expression.SetPattern(NewUint16String(pattern).c_str())) return false;
  return expression.IsMatch(NewUint16String(text).c_str());
}

std::optional<std::vector<std::string>> RegexMatch(std::string_view pattern, std::string_view text) {
  CRegExp expression;
  if (!expression.SetPattern(NewUint16String(pattern).c_str())) return std::nullopt;
  const std::u16string units = NewUint16String(text);
  const MatchRanges ranges = expression.Match(units.c_str());
  if (ranges.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  pieces.reserve(ranges.size());
  for (const auto& [start, length] : ranges) {
    if (start < 0 || length <= 0) {
      pieces.emplace_back();
      continue;
    }
    pieces.push_back(UnicodeRangeToUTF8(std::u16string_view(units).substr(start, length)));
  }
  return pieces;
}

std::string StringByReplacing(std::string_view text, std::string_view pattern, std::string_view replacement) {
  const bool global = pattern.size() >= 3 && pattern.front() == '/' && pattern[pattern.size() - 2] == '/' &&
                      pattern.back() == 'g';
  const std::string_view search = global ? pattern.substr(1, pattern.size() - 3) : pattern;
  if (search.empty()) return std::string(text);
  std::string result;
  size_t from = 0;
  for (size_t at; (at = text.find(search, from)) != std::string_view::npos;) {
    result.append(text.substr(from, at - from)).append(replacement);
    from = at + search.size();
    if (!global) break;
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace shell
