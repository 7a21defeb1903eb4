/*
 * Finds, creates, reads and writes the keys and values of a preference document directly in its
 * XML tree. FindKey splits a path and walks down from the root element, one FindChild call per
 * name, and either can create what is missing. StoreValueText and ReadValueText are a pair: the
 * first picks plain text or base64 and records the choice in an attribute, which the second obeys.
 * Callers that pass a ChildIndexes share it between look-ups, so each edit here has to be reported
 * to both of its indexes.
 */
#include "library/preferences/preference_tree.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/preferences/lenient_base64.h"
#include "platform/property_list.h"

namespace Preferences {
namespace {

constexpr char kKeyTag[] = "key";
constexpr char kValueTag[] = "value";
constexpr char kNameAttribute[] = "name";
constexpr char kEncodingAttribute[] = "encoding";
constexpr char kBase64[] = "base64";
constexpr char kRootTag[] = "preferences";
// The tree library's node type number of an element.

bool IsTrimmedByReader(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::u16string FromUtf8(const char* first, std::size_t length) {
  const unicode::ustring units = UTF8ToUString(first, length);
  return std::u16string(units.c_str(), units.size());
}

const char* TagOf(ChildKind kind) { return kind == ChildKind::kKey ? kKeyTag : kValueTag; }

// Levels between `node` and the top of its document, the document node
// included: 1 for the root element.
int DepthOf(const XmlDom::XmlNode& node) {
  int depth = 0;
  for (XmlDom::XmlNode up = node.GetParentNode(); !up.IsNull(); up = up.GetParentNode()) ++depth;
  return depth;
}

}  // namespace

bool NeedsBase64(std::u16string_view text) {
  // The empty text stays plain, and the test for it must come first because front() and back()
  // need at least one unit.
  if (!text.empty() && (IsTrimmedByReader(text.front()) || IsTrimmedByReader(text.back())))
    return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') return true;
    if (unit == 0xFFFE || unit == 0xFFFF) return true;
    if (IsHighSurrogate(unit)) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        // Steps over the low half of a valid pair, which the test further down would otherwise
        // take for an unpaired one. D83D DE00 passes as plain text, while DE00 alone asks for
        // base64.
        ++i;
        continue;
      }
      return true;
    }
    if (IsLowSurrogate(unit)) return true;
  }
  return false;
}

// The names are views into `path`, so its text must outlive them.
std::vector<std::u16string_view> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string_view> names;
  std::size_t start = 0;
  // The bound includes path.size(), so the last name is taken without a closing slash. "a//b/"
  // gives "a" from 0, an empty piece at 2, "b" from 3 and an empty piece at 5.
  while (start <= path.size()) {
    std::size_t end = path.find(u'/', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// The tags must agree with TagOf, or look-ups with and without indexes would find different
// children.
ChildIndexes::ChildIndexes() : keys(kKeyTag, kNameAttribute), values(kValueTag, kNameAttribute) {}

// The index of the child's own kind drops the child. The other one lost nothing, but must accept
// the edit or it would index the document again.
void ChildIndexes::Removed(ChildKind kind, const XmlDom::XmlElement& parent, const XmlDom::XmlElement& child) {
  (kind == ChildKind::kKey ? keys : values).Removed(parent, child);
  (kind == ChildKind::kKey ? values : keys).Accept(parent);
}

XmlDom::XmlElement FindChild(const XmlDom::XmlElement& parent, ChildKind kind,
                             std::u16string_view name, bool create, ChildIndexes* indexes) {
  const char* tag = TagOf(kind);
  const std::string nameUtf8 = UnicodeRangeToUTF8(name);
  auto asXml = [](const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); };
  XmlDom::XmlElement found =
      indexes != nullptr
          ? (kind == ChildKind::kKey ? indexes->keys : indexes->values).Find(parent, asXml(nameUtf8.c_str()))
          : parent.FindChildElement(asXml(tag), asXml(kNameAttribute), asXml(nameUtf8.c_str()));
  if (!found.IsNull() || !create) return found;
  XmlDom::XmlDocument document = parent.GetOwnerDocument();
  // The depth is taken from the parent: a child of the root element gets one tab, a child of a key
  // below the root gets two.
  const std::string indent = "\n" + std::string(DepthOf(parent), '\t');
  XmlDom::XmlElement target = parent;
  target.AppendChild(document.CreateTextNode(indent.c_str()));
  XmlDom::XmlElement element = document.CreateElement(tag);
  element.SetAttribute(kNameAttribute, nameUtf8.c_str());
  target.AppendChild(element);
  // Reported once both the indentation and the element are in the tree, so that the indexes take
  // the two edits as one and stay valid for the next look-up.
  if (indexes != nullptr) {
    (kind == ChildKind::kKey ? indexes->keys : indexes->values).Added(parent, element);
    (kind == ChildKind::kKey ? indexes->values : indexes->keys).Accept(parent);
  }
  return element;
}

XmlDom::XmlElement FindKey(const XmlDom::XmlDocument& document, std::u16string_view path,
                           bool create, ChildIndexes* indexes) {
  const std::vector<std::u16string_view> names = SplitKeyPath(path);
  // Checked before the walk, so that a path that is too deep throws without leaving some of its
  // keys behind in the document.
  if (names.size() > kMaxKeyDepth) {
    if (create) throw std::length_error("key path nested too deeply to be stored");
    return {};
  }
  XmlDom::XmlElement key = document.GetDocumentElement();
  for (std::u16string_view name : names) {
    if (key.IsNull()) break;
    key = FindChild(key, ChildKind::kKey, name, create, indexes);
  }
  return key;
}

void StoreValueText(XmlDom::XmlElement& value, std::u16string_view text) {
  const std::string utf8 = UnicodeRangeToUTF8(text);
  if (!NeedsBase64(text)) {
    value.SetText(utf8.c_str());
    // A value stored as base64 earlier must lose its mark, or ReadValueText would decode the plain
    // text.
    if (value.HasAttribute(kEncodingAttribute)) value.RemoveAttribute(kEncodingAttribute);
    return;
  }
  const std::string encoded =
      platform::encodeBase64(platform::PropertyData(utf8.begin(), utf8.end()));
  value.SetText(encoded.c_str());
  value.SetAttribute(kEncodingAttribute, kBase64);
}

std::u16string ReadValueText(const XmlDom::XmlElement& value) {
  const XmlDom::XmlString content = value.GetText();
  const char* text = content.IsNull() ? "" : content.chars();
  if (value.GetAttribute(kEncodingAttribute) == kBase64) {
    // The decoder reads 16-bit units and returns bytes, so the text is widened first and the
    // result read as UTF-8 again. Its length comes from the byte string, because a decoded value
    // may contain NUL, which strlen would take for the end.
    const std::u16string encoded = FromUtf8(text, std::strlen(text));
    const std::string bytes = DecodeBase64Lenient(encoded);
    return FromUtf8(bytes.data(), bytes.size());
  }
  return FromUtf8(text, std::strlen(text));
}

std::vector<std::u16string> ChildNames(const XmlDom::XmlElement& key, ChildKind kind) {
  std::vector<std::u16string> names;
  const char* tag = TagOf(kind);
  for (XmlDom::XmlNode child = key.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    // Skips the indentation text nodes that FindChild puts between the elements.
    if (child.GetNodeType() != XmlDom::kElementNode) continue;
    const XmlDom::XmlElement element(child);
    if (element.GetTagName() != tag) continue;
    const XmlDom::XmlString name = element.GetAttribute(kNameAttribute);
    names.push_back(name.IsNull() ? std::u16string() : FromUtf8(name.chars(), std::strlen(name.chars())));
  }
  return names;
}

XmlDom::XmlDocument NewPreferencesDocument() {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  // Failure to create the document counts as lack of memory, so callers need not test the result
  // for null.
  if (document.IsNull()) throw std::bad_alloc();
  document.AppendChild(document.CreateElement(kRootTag));
  return document;
}

}  // namespace Preferences
