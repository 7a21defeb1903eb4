#include "searchui/collections/collection_file.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <utility>

#include "core/fs/file_system.h"
#include "core/xml/library_setup.h"

namespace searchui {
namespace {

constexpr std::string_view kRoot = "qel-resource-collection";
constexpr std::string_view kExtension = ".qelcol";
constexpr std::string_view kLineEnd = "\r\n";

bool IsXmlCharacter(UChar32 c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The characters escaped and their escapes. Attribute values would turn a
// literal TAB, LF or CR into a blank, so those go as references too.
constexpr std::pair<char, std::string_view> kEscapes[] = {
    {'&', "&amp;"},  {'<', "&lt;"},  {'>', "&gt;"},   {'"', "&quot;"},
    {'\'', "&#39;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"},
};

// One pass, so the ampersands it brings in are never escaped again.
std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto* found =
        std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](const auto& escape) { return escape.first == c; });
    if (found != std::end(kEscapes)) {
      escaped += found->second;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The reader's states: 1 before the root, 2 in the root, 3 in the filter,
// 4 in the "not" form, 5 in the "or"; kFailed once the file is refused.
enum State : int { kStart = 1, kInRoot, kInFilter, kInNot, kInOr, kFailed };

struct Reader {
  xmlParserCtxtPtr context = nullptr;
  int state = kStart;
  bool notTagFound = false;
  std::optional<std::string> name;
  std::vector<std::string> resourceIDs;
  std::unordered_set<std::string> seen;

  void refuse() {
    state = kFailed;
    if (context != nullptr) xmlStopParser(context);
  }
};

std::string QualifiedName(const xmlChar* localName, const xmlChar* prefix) {
  std::string name;
  if (prefix != nullptr) {
    name = reinterpret_cast<const char*>(prefix);
    name += ':';
  }
  name += reinterpret_cast<const char*>(localName);
  return name;
}

// SAX2 gives each attribute as five pointers: local name, prefix, namespace,
// value start and value end.
std::optional<std::string> Attribute(const xmlChar** attributes, int count, std::string_view wanted) {
  for (int i = 0; i < count; ++i) {
    const xmlChar** attribute = attributes + 5 * i;
    if (QualifiedName(attribute[0], attribute[1]) != wanted) continue;
    const auto* first = reinterpret_cast<const char*>(attribute[3]);
    const auto* last = reinterpret_cast<const char*>(attribute[4]);
    return std::string(first, static_cast<std::size_t>(last - first));
  }
  return std::nullopt;
}

void StartElement(void* data, const xmlChar* localName, const xmlChar* prefix, const xmlChar* /*uri*/,
                  int /*namespaceCount*/, const xmlChar** /*namespaces*/, int attributeCount, int /*defaulted*/,
                  const xmlChar** attributes) {
  auto& reader = *static_cast<Reader*>(data);
  if (reader.state == kFailed) return;
  const std::string element = QualifiedName(localName, prefix);
  switch (reader.state) {
    case kStart: {
      std::optional<std::string> name = Attribute(attributes, attributeCount, "name");
      if (element != kRoot || Attribute(attributes, attributeCount, "category") != "Collections" || !name) break;
      // The parser has decoded the value already; it is taken as it stands.
      reader.name = std::move(name);
      reader.state = kInRoot;
      return;
    }
    case kInRoot:
      if (element != "resource-filter") break;
      reader.state = kInFilter;
      return;
    case kInFilter:
      if (element == "or") {
        reader.state = kInOr;
        return;
      }
      if (element == "not") {
        reader.state = kInNot;
        reader.notTagFound = true;
        return;
      }
      break;
    case kInNot:
      if (element != "or") break;
      reader.state = kInOr;
      return;
    case kInOr: {
      if (element != "resource" || reader.notTagFound) break;
      std::optional<std::string> id = Attribute(attributes, attributeCount, "resource-id");
      if (!id) break;
      if (reader.seen.insert(*id).second) reader.resourceIDs.push_back(std::move(*id));
      return;
    }
    default:
      break;
  }
  reader.refuse();
}

void StructuredError(void* data, xmlErrorPtr error) {
  // Namespace and validity complaints are not errors of the file's form.
  if (error != nullptr && error->level == XML_ERR_FATAL) static_cast<Reader*>(data)->refuse();
}

struct ContextFree {
  void operator()(xmlParserCtxtPtr context) const {
    // A document type declaration makes the parser keep its declarations in
    // a document of its own, even without a tree.
    if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
  }
};

}  // namespace

bool IsWritableCollectionText(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  for (std::int64_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c < 0 || !IsXmlCharacter(c)) return false;
  }
  return true;
}

std::optional<std::string> CollectionFileName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  // "/" is replaced, so the result is one name within the folder; the
  // extension keeps it from being "." or "..".
  return StringByReplacingIllegalFilenameCharacters(name) + std::string(kExtension);
}

std::string WriteCollectionFile(std::string_view name, const std::vector<std::string>& resourceIDs) {
  std::string text;
  const auto line = [&](std::string_view tabs, std::string_view content) {
    text += tabs;
    text += content;
    text += kLineEnd;
  };
  line("", "<?xml version=\"1.0\"?>");
  line("", "<qel-resource-collection name=\"" + Escaped(name) + "\" category=\"Collections\">");
  line("\t", "<resource-filter>");
  if (!resourceIDs.empty()) {
    line("\t\t", "<or>");
    for (const std::string& id : resourceIDs) line("\t\t\t", "<resource resource-id=\"" + Escaped(id) + "\"/>");
    line("\t\t", "</or>");
  } else {
    line("\t\t", "<not>");
    line("\t\t\t", "<or/>");
    line("\t\t", "</not>");
  }
  line("\t", "</resource-filter>");
  line("", "</qel-resource-collection>");
  return text;
}

std::optional<CollectionFile> ReadCollectionFile(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kLargestCollectionFile) return std::nullopt;
  // The library's errors that no parser context carries (a failed encoding
  // conversion) go to the log, as the XML model's do, never to stderr.
  XmlDom::EnsureLibrarySetUp();
  // Only the start tags and errors matter: no tree is built, and with no
  // entity handlers an entity the file declares is never expanded (its use
  // is an error).
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = StartElement;
  handler.serror = StructuredError;
  Reader reader;
  std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlCreatePushParserCtxt(&handler, &reader, nullptr, 0, nullptr));
  if (!context) return std::nullopt;
  reader.context = context.get();
  // Without substitution SAX2 hands attribute values with "&" still
  // written "&#38;"; the file's own entities stay undeclared either way.
  xmlCtxtUseOptions(context.get(), XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseChunk(context.get(), bytes.data(), static_cast<int>(bytes.size()), 1);
  if (reader.state == kFailed || context->wellFormed == 0 || !reader.name) return std::nullopt;
  return CollectionFile{std::move(*reader.name), std::move(reader.resourceIDs)};
}

}  // namespace searchui
