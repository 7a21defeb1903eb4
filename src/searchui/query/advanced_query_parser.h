// The advanced query language's parser: query text in, parse tree out.
#pragma once

#include <string>
#include <string_view>

#include "core/xml/xml_dom.h"

namespace searchui {

class CQelAdvancedQueryParser {
 public:
  // Nothing to load: the lexer and the grammar are code.
  CQelAdvancedQueryParser() = default;

  // Parses NUL-terminated UTF-16 text with plane-14 language tags (run
  // ConvertLanguageMarkup over user text first). Answers the root element
  // "query" of the parse tree, or a null element for null, empty, oversize or
  // malformed text; a syntax error writes one log line with its byte offset.
  // The returned handle keeps the tree's document alive.
  XmlDom::XmlElement Parse(const char16_t* text) const;

  // The "query" element of type "vestamar" for a parse tree root: the tree is
  // copied into a new document, which `document` then holds, and translated
  // there (the query is made in it, not attached). Answers the element itself
  // when it is null or has no XML text; a null element when the tree has no
  // operand or translation fails (logged).
  XmlDom::XmlElement Translate(const XmlDom::XmlElement& element, const char* language,
                               XmlDom::XmlDocument& document) const;
};

// Query text as users type it, language markup included, to the XML text
// (UTF-8) of its "query" element; "" when the text is empty, does not parse
// or cannot be translated, which callers treat as an invalid query.
std::string TranslateAdvancedQueryText(std::u16string_view text, const std::string& language);
// The same for UTF-8 text.
std::string TranslateAdvancedQueryText(std::string_view text, const std::string& language);

}  // namespace searchui
