// The constraint expression after the first ";": conditions on labelled
// terms, named through label references, built below the constraint parent.
#include <string>
#include <vector>

#include "searchui/query/query_translation.h"
#include "searchui/query/query_translation_util.h"

namespace searchui {

namespace {

// Every term element below `element` becomes not-term and every not-term a
// term, attributes and children kept in order.
void InvertTerms(XmlDom::XmlElement& element) {
  const std::string name = ElementName(element);
  for (XmlDom::XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() != 1) continue;
    XmlDom::XmlElement childElement(child);
    InvertTerms(childElement);
    // The recursion may have put a renamed element in this child's place. The old node is then out
    // of the tree and has no next sibling, so the loop has to go on from the replacement.
    child = childElement;
  }
  // The element passed in is renamed as well, after its children, and the caller's handle moves to
  // the replacement, since the old element is left empty and detached.
  if (name == "term" || name == "not-term") element = RenameElement(element, name == "term" ? "not-term" : "term");
}

bool HasChildElement(const XmlDom::XmlNode& node) {
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() == 1) return true;
  }
  return false;
}

}  // namespace

// A DOM element's name is fixed, so a new element takes over the attributes, the children in order
// and the place under the parent. Appending a child moves it, which is why the loop on the first
// child ends. Callers must go on with the returned element; without a parent it is attached
// nowhere.
XmlDom::XmlElement RenameElement(const XmlDom::XmlElement& element, const char* name) {
  XmlDom::XmlElement renamed = NewElement(element, name);
  XmlDom::XmlNamedNodeMap attributes = element.GetAttributes();
  for (unsigned i = 0; i < attributes.GetLength(); ++i) {
    const XmlDom::XmlAttr attribute(attributes.GetItem(i));
    renamed.SetAttribute(attribute.GetName(), attribute.GetValue());
  }
  while (!element.GetFirstChild().IsNull()) renamed.AppendChild(element.GetFirstChild());
  XmlDom::XmlNode parent = element.GetParentNode();
  if (!parent.IsNull()) parent.ReplaceChild(renamed, element);
  return renamed;
}

// Logical operators become an element below c and recurse into it; whatever is no logical operator
// goes to TranslateConstraintOperand. One operand may append several elements or none, so the
// parent passed down decides how they combine.
void QueryTranslator::TranslateConstraint(const XmlDom::XmlElement& s, XmlDom::XmlElement c) {
  const std::string name = ElementName(s);
  const std::vector<XmlDom::XmlElement> operands = OperandChildren(s);
  if (name == "not") {
    // The inner "and" holds all that the operand appends as one condition: a proximity over three
    // labelled operands appends two elements, and both belong under the same negation.
    XmlDom::XmlElement all = AppendNewElement(AppendNewElement(c, "not"), "and");
    if (!operands.empty()) TranslateConstraint(operands.front(), all);
  } else if (name == "implies") {
    XmlDom::XmlElement implies = AppendNewElement(c, "implies");
    // Each side gets its own "and", so that premise and conclusion stay apart however many
    // elements either appends.
    for (const XmlDom::XmlElement& operand : operands) TranslateConstraint(operand, AppendNewElement(implies, "and"));
  } else if (name == "and" || name == "and-not" || name == "or" || name == "xor" || name == "iff") {
    XmlDom::XmlElement op = AppendNewElement(c, name.c_str());
    for (const XmlDom::XmlElement& operand : operands) TranslateConstraint(operand, op);
  } else {
    TranslateConstraintOperand(s, c);
  }
}

void QueryTranslator::TranslateConstraintOperand(const XmlDom::XmlElement& s, XmlDom::XmlElement c) {
  const std::string name = ElementName(s);
  const char* type = "";
  int offset = 0;
  if (ProximityOperator(name, type, offset)) {
    TranslateConstraintProximity(s, type, offset, c);
  } else if (name == "agree") {
    TranslateAgree(s, c);
  } else if (name == "match") {
    TranslateMatch(s, c);
  } else if (name == "for-any" || name == "for-all" || name == "filter" || name == "required" ||
             name == "optional") {
    TranslateQuantifier(s, name, c);
  } else if (name == "term" && TextToNumber(AttributeText(s, "fields")) > 0) {
    TranslateFieldConstraint(s, c);
  }
}

// Translates the operands into c first, so nested constraints precede the caller's own, then pairs
// the last label of each operand with the first label of the next. Operands holding the labels a,
// then b and c, then d give the pairs (a, b) and (c, d). Fewer than two operands give none.
std::vector<std::pair<std::string, std::string>> QueryTranslator::PairOperands(const XmlDom::XmlElement& s,
                                                                               XmlDom::XmlElement c) {
  std::vector<std::pair<std::string, std::string>> ids;
  for (const XmlDom::XmlElement& operand : OperandChildren(s)) {
    TranslateConstraintOperand(operand, c);
    XmlDom::XmlNodeList references = operand.SelectNodes("(descendant-or-self::*)[@isLabel='yes']");
    const unsigned count = references.GetLength();
    if (count == 0) {
      // The empty entry keeps its place in the row, so that its two neighbours are not paired with
      // each other across it.
      ids.emplace_back();
      continue;
    }
    ids.emplace_back(ResolveLabelReference(XmlDom::XmlElement(references.GetItem(0))),
                     ResolveLabelReference(XmlDom::XmlElement(references.GetItem(count - 1))));
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 1; i < ids.size(); ++i) {
    // An operand without a label reference names nothing to constrain.
    if (ids[i - 1].second.empty() || ids[i].first.empty()) continue;
    pairs.emplace_back(ids[i - 1].second, ids[i].first);
  }
  return pairs;
}

void QueryTranslator::TranslateConstraintProximity(const XmlDom::XmlElement& s, const char* type, int offset,
                                                   XmlDom::XmlElement c) {
  for (const auto& [left, right] : PairOperands(s, c)) {
    XmlDom::XmlElement within = AppendNewElement(c, "within");
    within.SetAttribute("terms", (left + " " + right).c_str());
    SetWithinDistance(within, s, type, offset, true);
  }
}

void QueryTranslator::TranslateAgree(const XmlDom::XmlElement& s, XmlDom::XmlElement c) {
  const std::string comparison = NormaliseComparison(AttributeText(s, "op1"));
  for (const auto& [left, right] : PairOperands(s, c)) {
    XmlDom::XmlElement agree = AppendNewElement(c, "agree");
    agree.SetAttribute("terms", (left + " " + right).c_str());
    agree.SetAttribute("type", comparison.c_str());
  }
}

// The first operand supplies the label, and each further one becomes a match element of its own on
// it: three operands give two elements.
void QueryTranslator::TranslateMatch(const XmlDom::XmlElement& s, XmlDom::XmlElement c) {
  const std::vector<XmlDom::XmlElement> operands = OperandChildren(s);
  if (operands.empty()) return;
  // Done before the label is looked for, so constraints inside the first operand are kept even
  // when it has no label.
  TranslateConstraintOperand(operands.front(), c);
  const XmlDom::XmlNode reference = operands.front().SelectSingleNode("(descendant-or-self::*)[@isLabel='yes']");
  if (reference.IsNull()) return;
  const std::string id = ResolveLabelReference(XmlDom::XmlElement(reference));
  for (size_t i = 1; i < operands.size(); ++i) {
    XmlDom::XmlElement match = AppendNewElement(c, "match");
    match.SetAttribute("terms", id.c_str());
    TranslateTerm(operands[i], match, XmlDom::XmlElement());
  }
}

void QueryTranslator::TranslateFieldConstraint(const XmlDom::XmlElement& s, XmlDom::XmlElement c) {
  std::string names;
  const int64_t fields = CountedAttribute(s, "fields");
  for (int64_t i = 1; i <= fields; ++i) {
    // The attributes count from 1 (field1, field2); the aliases are joined by blanks, so f1 and f2
    // give "f1 f2".
    const std::string alias = AddFieldAlias(AttributeText(s, ("field" + NumberText(i)).c_str()), c);
    names = names.empty() ? alias : names + " " + alias;
  }
  if (names.empty()) return;
  XmlDom::XmlElement field = AppendNewElement(c, "field");
  field.SetAttribute("term", ResolveLabelReference(s).c_str());
  field.SetAttribute("name", names.c_str());
}

// The first operand is the term, the second and third are the bodies. The last three kinds share a
// for-all saying that the first body implies the second, written as (not first) or second. Filter
// adds that no inverted term meets the first body, required that some term does.
void QueryTranslator::TranslateQuantifier(const XmlDom::XmlElement& s, const std::string& name,
                                          XmlDom::XmlElement c) {
  const std::vector<XmlDom::XmlElement> z = OperandChildren(s);
  // A quantifier ranges over a term; over anything else (a page's own tree)
  // it would hand the engine a constraint where it reads a term.
  if (z.empty() || !IsTermOrList(z[0])) return;
  const XmlDom::XmlElement none;
  if (name == "for-all" || name == "for-any") {
    XmlDom::XmlElement quantifier = AppendNewElement(c, name.c_str());
    TranslateTerm(z[0], quantifier, none);
    if (z.size() > 1) TranslateConstraint(z[1], quantifier);
    return;
  }

  XmlDom::XmlElement forAll = AppendNewElement(c, "for-all");
  const XmlDom::XmlElement term = TranslateTerm(z[0], forAll, none);
  XmlDom::XmlElement either = AppendNewElement(forAll, "or");
  XmlDom::XmlElement first = AppendNewElement(AppendNewElement(either, "not"), "and");
  XmlDom::XmlElement second = AppendNewElement(either, "and");
  if (z.size() > 1) TranslateConstraint(z[1], first);
  if (z.size() > 2) TranslateConstraint(z[2], second);

  if (name == "filter") {
    XmlDom::XmlElement outside = AppendNewElement(c, "for-all");
    if (!term.IsNull()) {
      // A node has one parent, so appending the term itself would take it out of forAll; a copy
      // leaves it there.
      XmlDom::XmlElement inverted(term.CloneNode(true));
      outside.AppendChild(inverted);
      InvertTerms(inverted);
    }
    XmlDom::XmlElement body = AppendNewElement(AppendNewElement(outside, "not"), "and");
    if (z.size() > 1) TranslateConstraint(z[1], body);
  } else if (name == "required") {
    XmlDom::XmlElement some = AppendNewElement(c, "for-any");
    if (!term.IsNull()) some.AppendChild(term.CloneNode(true));
    XmlDom::XmlElement body = AppendNewElement(some, "and");
    if (z.size() > 1) TranslateConstraint(z[1], body);
  }
  // Without a second body, or when a body yields no constraint, the implication is incomplete and
  // is taken out again. A filter with one body thus leaves only the for-all over the inverted
  // term.
  if (!HasChildElement(first) || !HasChildElement(second)) c.RemoveChild(forAll);
}

}  // namespace searchui
