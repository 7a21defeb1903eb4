/*
 * Finds, makes and merges child elements, identified by tag and "name" attribute. Lookups and
 * appends work inside one document; the merge joins two, importing each node into the
 * destination's document before appending it. Arguments that are refused give a null element or no
 * change.
 */
#include "layout/resource_document/named_elements.h"

#include <string>
#include <string_view>

#include "core/unicode/utf8.h"
#include "core/xml/xml_import.h"

namespace HvrUtil {

namespace {

constexpr char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

bool IsEmpty(const char16_t* text) { return text == nullptr || *text == 0; }

// The text must not be null; callers check that first.
std::string Utf8(const char16_t* text) { return UnicodeRangeToUTF8(std::u16string_view(text)); }

// The pointer is good only while the string lives. A temporary string lasts to the end of the full
// expression, which is why X(Utf8(...)) is used only inside a call.
const XmlDom::XChar* X(const std::string& text) { return reinterpret_cast<const XmlDom::XChar*>(text.c_str()); }

// Absent and empty count alike.
std::string_view View(const XmlDom::XmlString& text) {
  return text.IsNull() ? std::string_view() : std::string_view(text.chars());
}

// Whether `parent` has a child element with the tag, language and text of
// `like`; the text is compared as the whole text content, as XPath's
// string value of an element would be.
bool HasLikeChild(const XmlDom::XmlElement& parent, const XmlDom::XmlString& tag, const XmlDom::XmlString& language,
                  const XmlDom::XmlString& text) {
  for (XmlDom::XmlNode node = parent.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    // 1 is the DOM's element node type; text, comments and other nodes are passed over before the
    // conversion to an element.
    if (node.GetNodeType() != 1) continue;
    const XmlDom::XmlElement child(node);
    if (View(child.GetTagName()) != View(tag)) continue;
    if (View(child.GetAttributeNS(kXmlNamespace, "lang")) != View(language)) continue;
    if (View(child.GetRawText()) == View(text)) return true;
  }
  return false;
}

}  // namespace

XmlDom::XmlElement AppendElement(const XmlDom::XmlElement& parent, const char16_t* name) {
  if (parent.IsNull() || IsEmpty(name)) return {};
  XmlDom::XmlElement element = parent.GetOwnerDocument().CreateElement(X(Utf8(name)));
  // The parent is const, so a copy of the handle, which refers to the same node, does the
  // appending.
  XmlDom::XmlElement(parent).AppendChild(element);
  return element;
}

XmlDom::XmlElement SelectElement(const XmlDom::XmlElement& parent, const char16_t* path) {
  if (parent.IsNull() || IsEmpty(path)) return {};
  return XmlDom::XmlElement(parent.SelectSingleNode(X(Utf8(path))));
}

XmlDom::XmlElement FindNamedElement(const XmlDom::XmlElement& parent, const char16_t* elementName,
                                    const char16_t* nameValue) {
  if (parent.IsNull() || IsEmpty(elementName) || nameValue == nullptr) return {};
  return parent.FindChildElement(X(Utf8(elementName)), reinterpret_cast<const XmlDom::XChar*>("name"),
                                 X(Utf8(nameValue)));
}

XmlDom::XmlElement FindOrAppendNamedElement(const XmlDom::XmlElement& parent, const char16_t* elementName,
                                            const char16_t* nameValue) {
  // Checked here as well, because a null answer from FindNamedElement would otherwise read as "not
  // found" and lead to an append.
  if (parent.IsNull() || IsEmpty(elementName) || nameValue == nullptr) return {};
  XmlDom::XmlElement found = FindNamedElement(parent, elementName, nameValue);
  if (!found.IsNull()) return found;
  XmlDom::XmlElement element = AppendElement(parent, elementName);
  element.SetAttribute("name", X(Utf8(nameValue)));
  return element;
}

void MergeNamedElement(const XmlDom::XmlElement& source, const char16_t* elementName, const char16_t* nameValue,
                       const XmlDom::XmlElement& destination) {
  if (IsEmpty(elementName) || nameValue == nullptr || destination.IsNull()) return;
  XmlDom::XmlElement target = FindNamedElement(destination, elementName, nameValue);
  // A null source gives a null element here and so takes the same path as a source without the
  // named element.
  const XmlDom::XmlElement from = FindNamedElement(source, elementName, nameValue);
  if (from.IsNull()) {
    if (target.IsNull()) FindOrAppendNamedElement(destination, elementName, nameValue);
    return;
  }
  const XmlDom::XmlDocument document = destination.GetOwnerDocument();
  if (target.IsNull()) {
    // A DOM node belongs to the document that made it, so it is imported, with its whole subtree,
    // before it is appended.
    XmlDom::XmlElement(destination).AppendChild(XmlDom::ImportNode(document, from, true));
    return;
  }
  // The target's own attributes and existing children stay. With "Bible" in "en" already there, a
  // source holding the same child and "Bibel" in "de" adds only the second. Children added here
  // count for later rounds, so a repeat within the source is added once.
  for (XmlDom::XmlNode node = from.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    const XmlDom::XmlElement child(node);  // the built-in sources hold elements only
    if (HasLikeChild(target, child.GetTagName(), child.GetAttributeNS(kXmlNamespace, "lang"), child.GetText())) {
      continue;
    }
    target.AppendChild(XmlDom::ImportNode(document, child, true));
  }
}

}  // namespace HvrUtil
