/*
 * Rewrites an old-form query element by walking the tree below it in document order. A first pass
 * gathers the ids in use; then fields, distances and negations are converted in one walk each,
 * every visit telling its walk where to go on. Constraints collect in a detached "and" element
 * that joins the query only after the walks, so the new "within" elements in it are not taken for
 * old distances. Negations come last: a negated term under a distance is then still wrapped and
 * gets no distance constraint.
 */
#include "searchindex/query/qel_xml_conversion.h"

#include <functional>
#include <set>
#include <string>

#include "core/xml/xml_dom.h"
#include "searchindex/query/query_xml_children.h"

namespace SearchUtil {
namespace {

bool IsElement(const XmlDom::XmlNode& node) { return !node.IsNull() && node.GetNodeType() == XmlDom::kElementNode; }

// The node after `node` in document order below `top`, skipping the
// subtree of `node` when `descend` is false.
XmlDom::XmlNode NextInOrder(const XmlDom::XmlNode& top, XmlDom::XmlNode node, bool descend) {
  if (descend) {
    if (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull()) return child;
  }
  // Climbs until a node has a next sibling. Stopping at `top` keeps the walk inside the query, and
  // a null result means the walk is done.
  while (!node.IsNull() && !node.IsSameNode(top)) {
    if (XmlDom::XmlNode next = node.GetNextSibling(); !next.IsNull()) return next;
    node = node.GetParentNode();
  }
  return {};
}

// Where a walk goes on after an element that was replaced: that node
// (visited itself), or nowhere.
struct Resume {
  bool replaced = false;
  XmlDom::XmlNode at;
};

// Calls `visit` on every element below `top` in document order, which is
// the order in which searching again from the top after each change would
// find them.
void WalkElements(const XmlDom::XmlElement& top, const std::function<Resume(const XmlDom::XmlElement&)>& visit) {
  XmlDom::XmlNode node = top.GetFirstChild();
  while (!node.IsNull()) {
    if (!IsElement(node)) {
      node = NextInOrder(top, node, false);
      continue;
    }
    const Resume resume = visit(XmlDom::XmlElement(node));
    // Looked up after the visit, so that children the visit changed are seen as they now are. A
    // visitor that removes its element has to set `replaced`, since a removed node has no parent
    // left to climb to.
    node = resume.replaced ? resume.at : NextInOrder(top, node, true);
  }
}

XmlDom::XmlElement SecondChildElement(const XmlDom::XmlNode& parent) {
  const XmlDom::XmlElement first = FirstChildElement(parent);
  return first.IsNull() ? first : NextSiblingElement(first);
}

class Converter {
 public:
  explicit Converter(const XmlDom::XmlElement& query)
      : query_(query), document_(query.GetOwnerDocument()), constraints_(document_.CreateElement("and")) {
    WalkElements(query_, [this](const XmlDom::XmlElement& element) {
      // Ids on elements of any name count, and they are all known before the first one is made, so
      // a new id cannot clash with one further down.
      if (const XmlDom::XmlString id = element.GetAttribute("id"); !id.IsEmpty()) usedIds_.insert(id.chars());
      return Resume();
    });
  }

  void Run() {
    WalkElements(query_, [this](const XmlDom::XmlElement& element) { return ConvertField(element); });
    WalkElements(query_, [this](const XmlDom::XmlElement& element) { return ConvertDistance(element); });
    WalkElements(query_, [this](const XmlDom::XmlElement& element) { return ConvertNegation(element); });
    if (!FirstChildElement(constraints_).IsNull()) {
      XmlDom::XmlElement wrapper = document_.CreateElement("constraints");
      query_.AppendChild(wrapper);
      wrapper.AppendChild(constraints_);
    }
    // A second call on the same element then does nothing, as the type no longer matches.
    query_.SetAttribute("type", "vestamar");
  }

 private:
  Resume ConvertField(const XmlDom::XmlElement& term) {
    if (term.GetTagName() != "term" || !term.HasAttribute("field")) return Resume();
    const std::string id = EnsureId(term);
    XmlDom::XmlElement field = document_.CreateElement("field");
    constraints_.AppendChild(field);
    field.SetAttribute("terms", id.c_str());
    field.SetAttribute("name", term.GetAttribute("field"));
    XmlDom::XmlElement(term).RemoveAttribute("field");
    return Resume();
  }

  Resume ConvertDistance(const XmlDom::XmlElement& element) {
    const XmlDom::XmlString name = element.GetTagName();
    const bool ordered = name == "before" || name == "after";
    if (!ordered && name != "within" && name != "near" && name != "and-equals") return Resume();

    const XmlDom::XmlElement first = FirstChildElement(element);
    const XmlDom::XmlElement second = SecondChildElement(element);
    if (!first.IsNull() && !second.IsNull() && first.GetTagName() == "term" && second.GetTagName() == "term") {
      // A statement of its own because the operands of + have no fixed order of evaluation: the
      // first term must be numbered before the second.
      const std::string firstId = EnsureId(first);
      const std::string terms = firstId + " " + EnsureId(second);
      XmlDom::XmlElement within = document_.CreateElement("within");
      constraints_.AppendChild(within);
      within.SetAttribute("terms", terms.c_str());
      if (ordered) within.SetAttribute("type", name);
      std::string distance;
      if (name == "and-equals") {
        distance = "0";
      } else if (name == "near") {
        distance = "48";
      } else if (const XmlDom::XmlString chars = element.GetAttribute("chars"); !chars.IsNull()) {
        distance = chars.chars();
      }
      // A missing or empty "chars" leaves the constraint without unit and max. A "before" with
      // chars "5" gives type "before", unit "character" and max "5".
      if (!distance.empty()) {
        within.SetAttribute("unit", "character");
        within.SetAttribute("max", distance.c_str());
      }
    }

    // Done even when no constraint was made. Appending moves a child out of the old element, so
    // the loop ends once it has none left.
    XmlDom::XmlElement replacement = document_.CreateElement("and");
    while (!element.GetFirstChild().IsNull()) replacement.AppendChild(element.GetFirstChild());
    XmlDom::XmlNode parent = element.GetParentNode();
    parent.InsertBefore(replacement, element);
    parent.RemoveChild(element);
    // The new "and" is no distance: go on with its children.
    return Resume{true, NextInOrder(query_, replacement, true)};
  }

  // Puts the first child element in the place of the negation; whatever else the element holds is
  // removed with it.
  Resume ConvertNegation(const XmlDom::XmlElement& element) {
    if (element.GetTagName() != "not-equals") return Resume();
    XmlDom::XmlNode parent = element.GetParentNode();
    const XmlDom::XmlElement kept = FirstChildElement(element);
    // Without a child element the negation goes, with nothing in its place.
    Resume resume{true, kept};
    if (kept.IsNull()) {
      // Found before the removal, while the element still has the siblings and parent that lead
      // onward.
      resume.at = NextInOrder(query_, element, false);
    } else {
      parent.InsertBefore(kept, element);
    }
    parent.RemoveChild(element);
    // The kept child may be a negation itself: it is visited next.
    return resume;
  }

  std::string EnsureId(XmlDom::XmlElement term) {
    if (const XmlDom::XmlString id = term.GetAttribute("id"); !id.IsEmpty()) return id.chars();
    // With "term" already used in the query, the first call tries "term", then takes "term_2" and
    // leaves the counter at 3 for the next call.
    std::string id = nextIdNumber_ == 1 ? "term" : "term_" + std::to_string(nextIdNumber_);
    while (usedIds_.count(id) != 0) id = "term_" + std::to_string(++nextIdNumber_);
    ++nextIdNumber_;
    usedIds_.insert(id);
    term.SetAttribute("id", id.c_str());
    return id;
  }

  XmlDom::XmlElement query_;
  XmlDom::XmlDocument document_;
  XmlDom::XmlElement constraints_;
  std::set<std::string> usedIds_;
  unsigned nextIdNumber_ = 1;
};

}  // namespace

void ConvertQelXmlQuery(XmlDom::XmlElement query) {
  if (query.IsNull() || query.GetTagName() != "query" || query.GetAttribute("type") != "qel-xml") return;
  Converter(query).Run();
}

}  // namespace SearchUtil
