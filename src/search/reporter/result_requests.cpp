/*
 * Reads from a template element which values it asks for, and edits the document around such
 * templates. The request structs copy attribute texts when they are built, so they stay valid
 * while the element is changed or replaced. A caller collects the templates, makes filled copies
 * of each, and then swaps them in for the template.
 */
#include "search/reporter/result_requests.h"

#include <cstdint>

#include "search/reporter/result_names.h"

namespace KardoRes::reporter {

AskedValue ReadAsked(const XmlDom::XmlElement& element, const char* name) {
  AskedValue value;
  if (!element.HasAttribute(name)) return value;
  // Presence alone counts as asking. An attribute without text asks for the value but sets no
  // range, which is what HasRange tests.
  value.asked = true;
  const XmlDom::XmlString text = element.GetAttribute(name);
  if (!text.IsNull()) value.text = text.chars();
  return value;
}

ResultTemplate::ResultTemplate(const XmlDom::XmlElement& element)
    : resource(ReadAsked(element, kNames.resource)),
      index(ReadAsked(element, kNames.index)),
      rank(ReadAsked(element, kNames.rank)),
      score(ReadAsked(element, kNames.score)),
      driverIndex(ReadAsked(element, kNames.driverIndex)),
      article(ReadAsked(element, kNames.article)) {}

HitTemplate::HitTemplate(const XmlDom::XmlElement& element)
    : index(ReadAsked(element, kNames.index)),
      pos(element.HasAttribute(kNames.pos)),
      termId(element.HasAttribute(kNames.termId)) {}

TermTemplate::TermTemplate(const XmlDom::XmlElement& element)
    : resource(ReadAsked(element, kNames.resource)),
      index(ReadAsked(element, kNames.index)),
      driverIndex(ReadAsked(element, kNames.driverIndex)),
      type(element.HasAttribute(kNames.type)) {}

CountsRequest::CountsRequest(const XmlDom::XmlElement& element)
    : count(ReadAsked(element, kNames.count)),
      hitCount(ReadAsked(element, kNames.hitCount)),
      totalCount(ReadAsked(element, kNames.totalCount)),
      totalCountExact(element.HasAttribute(kNames.totalCountExact)) {}

std::vector<XmlDom::XmlElement> ChildElements(const XmlDom::XmlNode& node, const char* name) {
  std::vector<XmlDom::XmlElement> found;
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Node type 1 is an element in the DOM; text and comments are passed over before the node is
    // taken as an element.
    if (child.GetNodeType() != 1) continue;
    XmlDom::XmlElement element(child);
    if (element.GetTagName() == name) found.push_back(element);
  }
  return found;
}

XmlDom::XmlElement FirstChildElement(const XmlDom::XmlNode& node, const char* name) {
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() != 1) continue;
    XmlDom::XmlElement element(child);
    if (element.GetTagName() == name) return element;
  }
  return XmlDom::XmlElement();
}

void ReplaceByCopies(XmlDom::XmlNode original, const std::vector<XmlDom::XmlNode>& copies) {
  XmlDom::XmlNode parent = original.GetParentNode();
  // A node without a parent has no place to put the copies, so nothing happens.
  if (parent.IsNull()) return;
  // The original is the anchor for every insertion and so goes last; this also keeps the copies in
  // order. With no copies the original is simply removed.
  for (const XmlDom::XmlNode& copy : copies) parent.InsertBefore(copy, original);
  parent.RemoveChild(original);
}

void SetNumber(XmlDom::XmlElement& element, const char* name, std::uint64_t value) {
  element.SetAttribute(name, std::to_string(value).c_str());
}

}  // namespace KardoRes::reporter
