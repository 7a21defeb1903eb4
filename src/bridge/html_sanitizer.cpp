#include "bridge/html_sanitizer.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

namespace bridge {

namespace {

constexpr std::array<std::string_view, 58> kAllowedElements = {
    "a",     "abbr",  "acronym", "address", "b",     "bdi",    "bdo",  "big",  "blockquote", "br",
    "caption", "center", "cite",  "code",   "col",   "colgroup", "dd", "del",  "dfn",        "div",
    "dl",    "dt",    "em",      "font",    "h1",    "h2",     "h3",   "h4",   "h5",         "h6",
    "hr",    "i",     "img",     "ins",     "kbd",   "li",     "ol",   "p",    "pre",        "q",
    "rp",    "rt",    "ruby",    "s",       "samp",  "small",  "span", "strike", "strong",   "sub",
    "sup",   "table", "tbody",   "td",      "tfoot", "th",     "thead", "tr"};
constexpr std::array<std::string_view, 6> kMoreAllowedElements = {"tt", "u", "ul", "var", "wbr", "mark"};

// Elements whose content must not reach the page either.
constexpr std::array<std::string_view, 22> kDroppedElements = {
    "script", "style",  "iframe", "frame",  "frameset", "object",   "embed", "applet",
    "noscript", "template", "svg", "math",  "link",     "meta",     "base",  "form",
    "input",  "button", "select", "textarea", "title",  "head"};

constexpr std::array<std::string_view, 27> kAllowedAttributes = {
    "class", "id",      "title",       "lang",        "xml:lang", "dir",   "align",   "valign", "width",
    "height", "colspan", "rowspan",    "border",      "cellpadding", "cellspacing", "color", "face", "size",
    "href",  "src",     "alt",         "name",        "start",    "type",  "style",   "abbr",   "span"};

constexpr std::array<std::string_view, 7> kAllowedSchemes = {"http",   "https",   "mailto", "vshell",
                                                             "qelres", "qelfile", "vtxtimg"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view NameOf(const xmlChar* name) { return name ? reinterpret_cast<const char*>(name) : ""; }

// An address is safe when it has no scheme (relative, "#...") or an allowed
// one. Browsers skip blanks and controls inside a scheme, so they don't count.
bool IsSafeAddress(std::string_view value) {
  std::string compact;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) > 0x20) compact.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  const std::size_t colon = compact.find(':');
  if (colon == std::string::npos) return true;
  const std::size_t stop = compact.find_first_of("/?#");
  if (stop != std::string::npos && stop < colon) return true;
  return Contains(kAllowedSchemes, std::string_view(compact).substr(0, colon));
}

bool IsSafeStyle(std::string_view value) {
  const std::string lower = Lower(value);
  return lower.find("url(") == std::string::npos && lower.find("expression") == std::string::npos &&
         lower.find("javascript") == std::string::npos && lower.find("@import") == std::string::npos &&
         lower.find('\\') == std::string::npos;
}

std::string AttributeName(const xmlAttr* attribute) {
  std::string name = Lower(NameOf(attribute->name));
  if (attribute->ns && attribute->ns->prefix) name = Lower(NameOf(attribute->ns->prefix)) + ":" + name;
  return name;
}

void CleanAttributes(xmlNode* element) {
  for (xmlAttr* attribute = element->properties; attribute != nullptr;) {
    xmlAttr* next = attribute->next;
    const std::string name = AttributeName(attribute);
    bool keep = Contains(kAllowedAttributes, name);
    if (keep && (name == "href" || name == "src" || name == "style")) {
      xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
      const std::string_view text = NameOf(value);
      keep = name == "style" ? IsSafeStyle(text) : IsSafeAddress(text);
      xmlFree(value);
    }
    if (!keep) xmlRemoveProp(attribute);
    attribute = next;
  }
}

void CleanChildren(xmlNode* parent);

// Cleans one node; answers the node that follows it, since the node may go.
xmlNode* CleanNode(xmlNode* node) {
  xmlNode* next = node->next;
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      return next;
    case XML_ELEMENT_NODE: {
      const std::string name = Lower(NameOf(node->name));
      const bool prefixed = node->ns != nullptr && node->ns->prefix != nullptr;
      if (!prefixed && (Contains(kAllowedElements, name) || Contains(kMoreAllowedElements, name))) {
        CleanAttributes(node);
        CleanChildren(node);
        return next;
      }
      if (!prefixed && Contains(kDroppedElements, name)) break;
      // Unknown: its content takes its place.
      CleanChildren(node);
      while (node->children != nullptr) {
        xmlNode* child = node->children;
        xmlUnlinkNode(child);
        xmlAddPrevSibling(node, child);
      }
      xmlUnlinkNode(node);
      xmlFreeNode(node);
      return next;
    }
    default:
      break;  // comments, processing instructions, entity references
  }
  xmlUnlinkNode(node);
  xmlFreeNode(node);
  return next;
}

void CleanChildren(xmlNode* parent) {
  for (xmlNode* node = parent->children; node != nullptr;) node = CleanNode(node);
}

// Elements that the quick path takes as they are: attribute-free inline
// text markup, and paragraphs and breaks outside it.
constexpr std::array<std::string_view, 13> kQuickInlineElements = {
    "b", "i", "u", "s", "em", "strong", "small", "big", "sub", "sup", "code", "span", "p"};

// Text made only of UTF-8 characters, "&amp;", "&lt;", "&gt;" and balanced
// attribute-free tags of the quick elements (paragraphs at the top level
// only) and "<br>", which the parser would hand back unchanged. Anything
// else, a stray ">" or a control among it, goes the parser's way.
bool IsPlainMarkup(std::string_view html) {
  std::array<std::string_view, 16> open{};
  std::size_t depth = 0;
  std::size_t i = 0;
  while (i < html.size()) {
    const auto c = static_cast<unsigned char>(html[i]);
    if (c == '<') {
      const bool closing = i + 1 < html.size() && html[i + 1] == '/';
      const std::size_t start = i + (closing ? 2 : 1);
      std::size_t end = start;
      while (end < html.size() && html[end] >= 'a' && html[end] <= 'z') ++end;
      if (end == start || end >= html.size() || html[end] != '>') return false;
      const std::string_view name = html.substr(start, end - start);
      if (name == "br") {
        if (closing) return false;
      } else if (!Contains(kQuickInlineElements, name)) {
        return false;
      } else if (closing) {
        if (depth == 0 || open[depth - 1] != name) return false;
        --depth;
      } else {
        if (depth == open.size() || (name == "p" && depth != 0)) return false;
        open[depth++] = name;
      }
      i = end + 1;
    } else if (c == '&') {
      const std::string_view rest = html.substr(i);
      std::size_t length = 0;
      for (const std::string_view entity : {"&amp;", "&lt;", "&gt;"})
        if (rest.substr(0, entity.size()) == entity) length = entity.size();
      if (length == 0) return false;
      i += length;
    } else if (c == '>' || c == 0x7f || (c < 0x20 && c != '\t' && c != '\n')) {
      return false;
    } else if (c < 0x80) {
      ++i;
    } else {
      // One well-formed UTF-8 sequence: no overlong forms, surrogates or
      // values past U+10FFFF.
      const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
      if (c < 0xc2 || c > 0xf4 || i + length > html.size()) return false;
      const auto second = static_cast<unsigned char>(html[i + 1]);
      const unsigned char low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80;
      const unsigned char high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
      if (second < low || second > high) return false;
      for (std::size_t k = 2; k < length; ++k)
        if ((static_cast<unsigned char>(html[i + k]) & 0xc0) != 0x80) return false;
      i += length;
    }
  }
  return depth == 0;
}

struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct BufferFree {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

}  // namespace

std::string SanitizeHtml(const std::string& html) {
  if (html.find_first_of("<>&") == std::string::npos) return html;
  // Parsing is most of a news update's time, and most rich text is this.
  if (IsPlainMarkup(html)) return html;
  return SanitizeHtmlByParsing(html);
}

std::string SanitizeHtmlByParsing(const std::string& html) {
  const std::string wrapped = "<div>" + html + "</div>";
  const std::unique_ptr<xmlDoc, DocumentFree> document(
      htmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED));
  if (!document) return {};
  // A stray "</div>" in the text ends the wrapper early: what follows it
  // stands beside the wrapper and is cleaned and kept all the same.
  xmlNode* top = reinterpret_cast<xmlNode*>(document.get());
  CleanChildren(top);
  const std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
  if (!buffer) throw std::bad_alloc();
  xmlOutputBuffer* output = xmlOutputBufferCreateBuffer(buffer.get(), nullptr);
  if (output == nullptr) throw std::bad_alloc();
  // Unformatted: the page's text keeps its own spacing.
  const auto dump = [&](xmlNode* node) { htmlNodeDumpFormatOutput(output, document.get(), node, "UTF-8", 0); };
  for (xmlNode* node = top->children; node != nullptr; node = node->next) {
    if (node == top->children && node->type == XML_ELEMENT_NODE && NameOf(node->name) == "div" &&
        node->properties == nullptr) {
      for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        dump(child);
      }
    } else {
      dump(node);
    }
  }
  xmlOutputBufferClose(output);
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace bridge
