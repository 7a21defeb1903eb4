// The advanced query language's parser: query text in, parse tree out.
#pragma once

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
};

}  // namespace searchui
