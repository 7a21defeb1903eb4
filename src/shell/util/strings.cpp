/*
 * Converts text to and from the engine's string types and replaces literal text.
 */
#include "shell/util/strings.h"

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

std::string StringByReplacing(std::string_view text, std::string_view pattern, std::string_view replacement) {
  // The length test keeps "/g" from using one slash as both ends. For "/-/g" the size is 4, so
  // substr(1, 1) gives "-"; "//g" gives an empty search and the text comes back unchanged.
  const bool global = pattern.size() >= 3 && pattern.front() == '/' && pattern[pattern.size() - 2] == '/' &&
                      pattern.back() == 'g';
  const std::string_view search = global ? pattern.substr(1, pattern.size() - 3) : pattern;
  if (search.empty()) return std::string(text);
  std::string result;
  size_t from = 0;
  for (size_t at; (at = text.find(search, from)) != std::string_view::npos;) {
    result.append(text.substr(from, at - from)).append(replacement);
    // The search resumes after the match in the source text, so a replacement containing the
    // search text is not replaced again.
    from = at + search.size();
    if (!global) break;
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace shell
