/*
 * Turns bytes in memory into a document. Each entry point sets up the library, makes a new parser
 * context, secures it and hands the parsed tree to Access::Adopt. The two ParseXmlMemory functions
 * name the encoding by kind, while ParseXmlBytes lets libxml2 detect it. Null or empty input gives
 * a null document.
 */
#include <libxml/parser.h>

#include <cstring>

#include "core/xml/document_record.h"
#include "core/xml/library_setup.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"

namespace {

constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
// sizeof counts the closing NUL, so 29 - 1 = 28 characters are compared.
constexpr size_t kXhtmlNamespaceLength = sizeof kXhtmlNamespace - 1;

XmlDom::XmlDocument ParseMemory(char* bytes, int length, int kind, int options) {
  XmlDom::EnsureLibrarySetUp();
  if (bytes == nullptr || length <= 0) return {};
  const char* encoding = "UTF-8";
  if (kind == 1) {
    // The caller's buffer is edited in place before the parser reads it, which is why the bytes
    // are not const. Any kind other than 1, 2 or 3 is read as UTF-8 unchanged.
    DisableXhtmlNamespace(bytes, length);
  } else if (kind == 2) {
    encoding = "UTF-16";
  } else if (kind == 3) {
    encoding = "UTF-32";
  }
  XmlDom::XmlParserContextHandle context(xmlNewParserCtxt());
  if (!context) return {};
  XmlDom::SecureParserContext(context.get());
  return XmlDom::detail::Access::Adopt(XmlDom::XmlDocHandle(
      xmlCtxtReadMemory(context.get(), bytes, length, nullptr, encoding, options | XmlDom::kSafeParseOptions)));
}

}  // namespace

bool DisableXhtmlNamespace(char* text, int length) {
  if (text == nullptr || length <= 0) return false;
  // The search stops at the first NUL as well as at the length.
  const size_t end = strnlen(text, static_cast<size_t>(length));
  bool changed = false;
  // "_" cannot be part of a new match, so one pass finds every occurrence.
  for (size_t at = 0; at + kXhtmlNamespaceLength <= end;) {
    const void* hit = memmem(text + at, end - at, kXhtmlNamespace, kXhtmlNamespaceLength);
    if (hit == nullptr) break;
    char* match = static_cast<char*>(const_cast<void*>(hit));
    // The last letter is overwritten, so ".../xhtml" reads ".../xhtm_". The length stays the same
    // and no other byte moves.
    match[kXhtmlNamespaceLength - 1] = '_';
    changed = true;
    at = static_cast<size_t>(match - text) + kXhtmlNamespaceLength;
  }
  return changed;
}

namespace XmlDom {

XmlDocument ParseXmlMemory(char* bytes, int length, int kind) {
  return ParseMemory(bytes, length, kind, XML_PARSE_NOBLANKS);
}

XmlDocument ParseXmlMemoryKeepBlanks(char* bytes, int length, int kind) {
  // Without XML_PARSE_NOBLANKS, text nodes made of whitespace alone stay in the tree.
  return ParseMemory(bytes, length, kind, 0);
}

XmlDocument ParseXmlBytes(const char* bytes, int length) {
  EnsureLibrarySetUp();
  if (bytes == nullptr || length <= 0) return {};
  XmlParserContextHandle context(xmlNewParserCtxt());
  if (!context) return {};
  SecureParserContext(context.get());
  // No encoding given: libxml2 reads the byte-order mark and the declaration.
  return detail::Access::Adopt(XmlDocHandle(
      xmlCtxtReadMemory(context.get(), bytes, length, nullptr, nullptr, XML_PARSE_NOBLANKS | kSafeParseOptions)));
}

}  // namespace XmlDom
