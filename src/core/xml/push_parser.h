// Parses a document fed a chunk at a time, so that a reader never holds more of a
// file than one chunk. Blank text nodes are dropped; nothing outside the fed
// bytes is ever loaded.
#pragma once

#include <cstddef>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {

class PushParser {
 public:
  PushParser();
  PushParser(const PushParser&) = delete;
  PushParser& operator=(const PushParser&) = delete;
  ~PushParser();

  // Feeds the next bytes; false once the parser has given up on the document.
  bool Feed(const char* bytes, std::size_t length);
  // Ends the input; the document when it was well-formed, otherwise null.
  XmlDocument Finish();

 private:
  bool Start(const char* bytes, std::size_t length);
  bool Push(const char* bytes, std::size_t length, bool final);

  XmlParserContextHandle context_;
  // The first bytes are held back until the encoding can be detected.
  char head_[4] = {};
  std::size_t headLength_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace XmlDom
