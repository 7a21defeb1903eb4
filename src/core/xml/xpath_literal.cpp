/*
 * Quotes text in one piece when it holds no double quote; otherwise a lone quote gives concat("",
 * '"', "").
 */
#include "core/xml/xpath_literal.h"

std::string XPathStringLiteral(std::string_view text) {
  if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
  std::string literal = "concat(\"";
  for (const char c : text) {
    if (c == '"') {
      literal += "\", '\"', \"";
    } else {
      literal += c;
    }
  }
  return literal + "\")";
}
