// The shell's text helpers: hand-over to the engine's 16-bit and XML strings
// and literal replacement. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/regex/utf8_match.h"
#include "core/xml/xml_string.h"

namespace shell {

// The text's UTF-16 units; c_str() adds the terminating 0 unit.
std::u16string NewUint16String(std::string_view text);
// An owned XML string over a copy of the text.
XmlDom::XmlString NewXmlString(const std::string& text);
// The text of an XML string; empty for a null one.
std::string StringWithXmlString(const XmlDom::XmlString& text);

// The regular-expression tests live with the engine's expressions.
using ::RegexMatch;
using ::RegexTest;

// Literal replacement. A pattern "/<search>/g" replaces every occurrence of
// <search>; any other pattern is searched as it stands and only its first
// occurrence is replaced. Occurrences never overlap; an empty search text
// replaces nothing.
//   StringByReplacing("a-b-c", "/-/g", "+") == "a+b+c"
//   StringByReplacing("a-b-c", "-", "+") == "a+b-c"
std::string StringByReplacing(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace shell
