/*
 * Looks things up in a resource's metadata by XPath: ReadResourceMetadata gives the caller a
 * handle of its own, which SelectsNode and SelectText query through SelectFirst, with expressions
 * that NamedXPath can build.
 */
#include "tools/grids/resource_metadata.h"

#include <string>

#include "core/com/check.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "diesel/xml/template_xml.h"

namespace LibraryTools {
namespace {

XmlDom::XmlNode SelectFirst(const XmlDom::XmlElement& element, std::u16string_view xpath) {
  const std::string expression = UnicodeRangeToUTF8(xpath);
  return element.SelectSingleNode(expression.c_str());
}

}  // namespace

std::unique_ptr<XmlDom::XmlElement> ReadResourceMetadata(IQelHasMetadata* owner) {
  if (owner == nullptr) return nullptr;
  void* answer = nullptr;
  ThrowIfFailed(owner->GetMetadataElement(IID_IUnknown, &answer));
  // A resource lends the address of its own handle: copy the handle, never
  // take the resource's.
  if (answer == nullptr || static_cast<XmlDom::XmlElement*>(answer)->IsNull()) return nullptr;
  return std::make_unique<XmlDom::XmlElement>(*static_cast<XmlDom::XmlElement*>(answer));
}

bool SelectsNode(const XmlDom::XmlElement& element, std::u16string_view xpath) {
  return !SelectFirst(element, xpath).IsNull();
}

unicode::ustring SelectText(const XmlDom::XmlElement& element, std::u16string_view xpath) {
  const XmlDom::XmlNode node = SelectFirst(element, xpath);
  // No match gives the same empty text as a matching node without text; SelectsNode tells the two
  // apart.
  if (node.IsNull()) return {};
  return XmlStringToText(node.GetText());
}

unicode::ustring NamedXPath(std::u16string_view prefix, const unicode::ustring& name) {
  unicode::ustring xpath;
  xpath.append(prefix);
  xpath.append(QuoteXPathLiteral(name));
  // The prefix must leave its predicate open, as item[@name= does, because only the closing
  // bracket is added here.
  xpath.push_back(u']');
  return xpath;
}

}  // namespace LibraryTools
