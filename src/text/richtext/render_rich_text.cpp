/*
 * Renders rich text by one of two paths: text without markup characters is appended directly,
 * while markup is parsed into a tree and the children of its root are rendered one after another
 * according to the mode. A fragment is given a wrapper element first, so that in both cases the
 * loop can leave out exactly one root. 16-bit input is turned into UTF-8 and takes the same paths.
 * What out held before the call stays in place.
 */
#include "text/richtext/render_rich_text.h"

#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <string_view>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "text/richtext/clean_rendered_text.h"
#include "text/richtext/rich_text_namespace.h"
#include "text/tags/plane14.h"

namespace {

using unicode::ustring;

void AppendUtf8(const char* utf8, ustring& out) {
  if (utf8 != nullptr) ConvertUtf8RangeToUString(utf8, utf8 + std::strlen(utf8), out);
}

// Cleaning works on a string of its own, so that it cannot touch what out already held.
void AppendCleaned(const XmlDom::XmlString& utf8, ustring& out) {
  if (utf8.IsNull()) return;
  ustring text;
  AppendUtf8(utf8.chars(), text);
  CleanRenderedText(text);
  out.append(text);
}

// A fragment goes inside a wrapper that keeps its blanks and binds the
// rich-text prefix and XHTML as the default namespace.
std::string WrapFragment(std::string_view fragment) {
  std::string document = "<?xml version=\"1.0\"?>\n<div xml:space=\"preserve\" xmlns:";
  document += kRichTextPrefix;
  document += "=\"";
  document += kRichTextNamespaceUri;
  document += "\" xmlns=\"http://www.w3.org/1999/xhtml\">";
  document += fragment;
  document += "</div>";
  return document;
}

// For "en" this gives DB40 DC01, DB40 DC65, DB40 DC6E. The mask keeps each value within seven
// bits, so the second unit cannot leave the tag block.
void AppendTagRun(const XmlDom::XmlString& language, ustring& out) {
  out.push_back(kTagHigh);
  out.push_back(kLanguageTagLow);
  for (const XmlDom::XChar* p = language.c_str(); *p != 0; ++p) {
    out.push_back(kTagHigh);
    out.push_back(static_cast<char16_t>(kTagLowFirst + (*p & 0x7F)));
  }
}

// libxml2 refuses documents nested deeper than a few hundred levels, so the
// recursion is bounded by the parser.
void AppendTagged(const XmlDom::XmlNode& node, ustring& out) {
  switch (node.GetNodeType()) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      AppendUtf8(node.GetRawText().chars(), out);
      return;
    case XML_ELEMENT_NODE: {
      const XmlDom::XmlString language = XmlDom::XmlElement(node).GetAttribute("lang");
      const bool tagged = !language.IsEmpty();
      // The run opens before the children and is cancelled after them, so it covers the text of
      // all descendants.
      if (tagged) AppendTagRun(language, out);
      for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
        AppendTagged(child, out);
      if (tagged) {
        out.push_back(kTagHigh);
        out.push_back(kLanguageTagLow);
        out.push_back(kTagHigh);
        out.push_back(kCancelTagLow);
      }
      return;
    }
    // Comments and processing instructions add nothing.
    default:
      return;
  }
}

}  // namespace

void RenderRichText(int mode, const char* text, ustring& out) {
  // The null test has to come before the string_view, which measures the text.
  if (text == nullptr || text[0] == 0) return;
  const std::string_view source(text);
  if (source.find_first_of("<>&") == std::string_view::npos) {
    ustring plain;
    AppendUtf8(text, plain);
    // An unlisted mode still gets plain text, cleaned, although it gets nothing from markup.
    if (mode != kRenderTaggedText) CleanRenderedText(plain);
    out.append(plain);
    return;
  }

  // Four bytes decide, as they always have: "<?xm" means a whole document.
  std::string document = source.starts_with("<?xm") ? std::string(source) : WrapFragment(source);
  // The parser takes the length as an int, so a longer document would be passed with a wrong size.
  if (document.size() > static_cast<size_t>(INT_MAX)) return;
  const XmlDom::XmlDocument parsed =
      XmlDom::ParseXmlMemory(document.data(), static_cast<int>(document.size()), 1);
  if (parsed.IsNull()) return;
  const XmlDom::XmlElement root = parsed.GetDocumentElement();
  if (root.IsNull()) return;

  for (XmlDom::XmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    switch (mode) {
      // Each child is cleaned separately, so cleaning never sees two siblings joined.
      case kRenderXml: AppendCleaned(child.GetXml(), out); break;
      case kRenderText: AppendCleaned(child.GetText(), out); break;
      case kRenderTaggedText: AppendTagged(child, out); break;
      default: break;
    }
  }
}

void RenderRichTextUnicode(int mode, const char16_t* text, ustring& out) {
  if (text == nullptr) return;
  const char16_t* end = text;
  while (*end != 0) ++end;
  std::string utf8;
  AppendUnicodeAsUtf8(text, end, utf8);
  RenderRichText(mode, utf8.c_str(), out);
}

void AppendUnicodeAsUtf8(const char16_t* first, const char16_t* last, std::string& out) {
  out += UnicodeRangeToUTF8(first, last);
}
