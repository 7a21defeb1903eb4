// Text as an XPath 1.0 string literal. XPath literals have no escapes, so
// text holding a double quote becomes a concat() of double-quoted pieces
// with each double quote as the one-character literal '"':
//
//   XPathStringLiteral("say")      -> "say"
//   XPathStringLiteral("a\"b")     -> concat("a", '"', "b")
//
// Whatever the text holds, the result selects exactly that text and never
// changes the expression around it.
#pragma once

#include <string>
#include <string_view>

std::string XPathStringLiteral(std::string_view text);
