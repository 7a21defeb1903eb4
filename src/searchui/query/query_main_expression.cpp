// The main expression: boolean operators map onto the term tree, proximity
// operators become an "and" of their operands plus "within" constraints
// between neighbouring operands, and-equals/not-equals quantified
// constraints, and a natural list one "and" of its members.
#include <algorithm>
#include <string>
#include <vector>

#include "searchui/query/query_translation.h"
#include "searchui/query/query_translation_util.h"

namespace searchui {

namespace {

// The labelled elements of an operand that a neighbouring proximity pairs
// with: inside and-equals or not-equals only the first labelled element of
// the nearest such operator counts.
constexpr const char* kPairedLabels =
    "(descendant-or-self::*)[@ourLabel]"
    "[not(ancestor::and-equals) or "
    "(ancestor::and-equals[1]/descendant::*[@ourLabel][1]/@ourLabel = @ourLabel)]"
    "[not(ancestor::not-equals) or "
    "(ancestor::not-equals[1]/descendant::*[@ourLabel][1]/@ourLabel = @ourLabel)]";

bool IsAlternatives(const std::string& name) { return name == "or" || name == "xor"; }

// The labels an operand of a proximity pairs with on each side: its first
// and last labelled term, or for alternatives, those of every alternative
// (the one that matched is not known until the search).
struct PairedEnds {
  std::vector<std::string> first;
  std::vector<std::string> last;
};

void AddOnce(std::vector<std::string>& labels, const std::string& label) {
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
}

PairedEnds EndsOf(const XmlDom::XmlElement& operand) {
  PairedEnds ends;
  if (IsAlternatives(ElementName(operand))) {
    for (const XmlDom::XmlElement& alternative : OperandChildren(operand)) {
      const PairedEnds inner = EndsOf(alternative);
      for (const std::string& label : inner.first) AddOnce(ends.first, label);
      for (const std::string& label : inner.last) AddOnce(ends.last, label);
    }
    return ends;
  }
  XmlDom::XmlNodeList labelled = operand.SelectNodes(kPairedLabels);
  const unsigned count = labelled.GetLength();
  if (count == 0) return ends;
  ends.first.push_back(AttributeText(XmlDom::XmlElement(labelled.GetItem(0)), "ourLabel"));
  ends.last.push_back(AttributeText(XmlDom::XmlElement(labelled.GetItem(count - 1)), "ourLabel"));
  return ends;
}

}  // namespace

bool ProximityOperator(const std::string& name, const char*& type, int& offset) {
  struct Proximity {
    const char* name;
    const char* type;
    int offset;
  };
  static constexpr Proximity kOperators[] = {
      {"followed-by", "before", 1}, {"preceded-by", "after", 1}, {"before", "before", 0},
      {"after", "after", 0},        {"within", "", 0},           {"near", "", 0},
  };
  for (const Proximity& proximity : kOperators) {
    if (name == proximity.name) {
      type = proximity.type;
      offset = proximity.offset;
      return true;
    }
  }
  return false;
}

void SetWithinDistance(XmlDom::XmlElement& within, const XmlDom::XmlElement& s, const char* type, int offset,
                       bool nearAlwaysDefault) {
  const std::string name = ElementName(s);
  const bool hasUnit = s.HasAttribute("unit");
  const bool hasMin = s.HasAttribute("min");
  const bool hasMax = s.HasAttribute("max");
  if (name == "near" && (nearAlwaysDefault || (!hasUnit && !hasMin && !hasMax))) {
    within.SetAttribute("max", "48");
    return;
  }
  if (type[0] != 0) within.SetAttribute("type", type);
  if (hasUnit) within.SetAttribute("unit", NormaliseUnit(AttributeText(s, "unit")).c_str());
  if (hasMin) within.SetAttribute("min", NumberText(offset + TextToNumber(AttributeText(s, "min"))).c_str());
  if (hasMax) within.SetAttribute("max", NumberText(offset + TextToNumber(AttributeText(s, "max"))).c_str());
  if (name == "followed-by" || name == "preceded-by") {
    if (!hasUnit) within.SetAttribute("unit", "word");
    if (!hasMin && !hasMax) within.SetAttribute("max", "1");
  }
}

void QueryTranslator::TranslateMainExpression(const XmlDom::XmlElement& s, XmlDom::XmlNode p,
                                              const XmlDom::XmlElement& c) {
  const std::string name = ElementName(s);
  if (name == "not") {
    XmlDom::XmlElement negation = AppendNewElement(p, "not");
    const std::vector<XmlDom::XmlElement> operands = OperandChildren(s);
    if (!operands.empty()) TranslateMainExpression(operands.front(), negation, c);
    return;
  }
  if (name == "and" || name == "and-not" || name == "or" || name == "xor" || name == "implies" || name == "iff") {
    XmlDom::XmlElement op = AppendNewElement(p, name.c_str());
    for (const XmlDom::XmlElement& operand : OperandChildren(s)) TranslateMainExpression(operand, op, c);
    return;
  }
  // A natural list inside brackets, (a b) OR c, is the and of its members
  // there as at the top.
  if (name == "natural") {
    TranslateNaturalMembers(s, AppendNewElement(p, "and"), c);
    return;
  }
  TranslateProximityOrTerm(s, p, c);
}

void QueryTranslator::TranslateProximityOrTerm(const XmlDom::XmlElement& s, XmlDom::XmlNode p,
                                               const XmlDom::XmlElement& c) {
  const char* type = "";
  int offset = 0;
  if (ProximityOperator(ElementName(s), type, offset)) {
    TranslateProximity(s, type, offset, p, c);
  } else {
    TranslateTermOrEquals(s, p, c);
  }
}

void QueryTranslator::TranslateProximity(const XmlDom::XmlElement& s, const char* type, int offset,
                                         XmlDom::XmlNode p, const XmlDom::XmlElement& c) {
  XmlDom::XmlElement all = AppendNewElement(p, "and");
  std::vector<PairedEnds> ends;
  for (const XmlDom::XmlElement& operand : OperandChildren(s)) {
    // A bracketed group is searched like a word beside it: (a OR b) NEAR c
    // needs a or b, not c alone.
    const std::string name = ElementName(operand);
    if (IsAlternatives(name) || name == "and" || name == "natural") {
      TranslateMainExpression(operand, all, c);
    } else {
      TranslateProximityOrTerm(operand, all, c);
    }
    ends.push_back(EndsOf(operand));
  }
  if (c.IsNull()) return;
  for (size_t i = 1; i < ends.size(); ++i) {
    const std::vector<std::string>& left = ends[i - 1].last;
    const std::vector<std::string>& right = ends[i].first;
    // A within that names no term would only confuse the searcher.
    if (left.empty() || right.empty()) continue;
    // With alternatives on either side, any one pair near enough will do.
    XmlDom::XmlElement parent = left.size() * right.size() > 1 ? AppendNewElement(c, "or") : c;
    for (const std::string& from : left) {
      for (const std::string& to : right) {
        XmlDom::XmlElement within = AppendNewElement(parent, "within");
        within.SetAttribute("terms", (from + " " + to).c_str());
        SetWithinDistance(within, s, type, offset, false);
      }
    }
  }
}

void QueryTranslator::TranslateTermOrEquals(const XmlDom::XmlElement& s, XmlDom::XmlNode p,
                                            const XmlDom::XmlElement& c) {
  const std::string name = ElementName(s);
  if (name == "and-equals" || name == "not-equals") {
    TranslateEqualsOperator(s, name == "and-equals", p, c);
  } else {
    TranslateTerm(s, p, c);
  }
}

void QueryTranslator::TranslateEqualsOperator(const XmlDom::XmlElement& s, bool andEquals, XmlDom::XmlNode p,
                                              const XmlDom::XmlElement& c) {
  const std::vector<XmlDom::XmlElement> operands = OperandChildren(s);
  if (operands.empty()) return;
  TranslateTermOrEquals(operands.front(), p, c);
  const XmlDom::XmlNode first = operands.front().SelectSingleNode("(descendant-or-self::*)[@ourLabel]");
  const std::string label = first.IsNull() ? std::string() : AttributeText(XmlDom::XmlElement(first), "ourLabel");
  if (c.IsNull()) return;
  for (size_t i = 1; i < operands.size(); ++i) {
    const XmlDom::XmlElement& operand = operands[i];
    // The quantifier below ranges over the operand: only a term can be one
    // (a page's own tree may hold anything here).
    if (!IsTermOrList(operand)) continue;
    const std::string terms = label + " " + AttributeText(operand, "ourLabel");
    XmlDom::XmlElement within;
    if (andEquals) {
      XmlDom::XmlElement forAny = AppendNewElement(c, "for-any");
      forAny.SetAttribute("depends", label.c_str());
      XmlDom::XmlElement all = NewElement(c, "and");
      TranslateTerm(operand, forAny, all);
      forAny.AppendChild(all);
      within = AppendNewElement(all, "within");
    } else {
      XmlDom::XmlElement forAll = AppendNewElement(c, "for-all");
      XmlDom::XmlElement negation = NewElement(c, "not");
      XmlDom::XmlElement all = AppendNewElement(negation, "and");
      TranslateTerm(operand, forAll, all);
      forAll.AppendChild(negation);
      within = AppendNewElement(all, "within");
    }
    within.SetAttribute("max", "0");
    within.SetAttribute("terms", terms.c_str());
  }
}

void QueryTranslator::TranslateNatural(const XmlDom::XmlElement& s, XmlDom::XmlElement query,
                                       const XmlDom::XmlElement& c) {
  XmlDom::XmlElement all = NewElement(query, "and");
  query.InsertBefore(all, query.GetFirstChild());
  TranslateNaturalMembers(s, all, c);
}

void QueryTranslator::TranslateNaturalMembers(const XmlDom::XmlElement& s, XmlDom::XmlElement all,
                                              const XmlDom::XmlElement& c) {
  std::vector<XmlDom::XmlElement> plus;
  std::vector<XmlDom::XmlElement> plain;
  std::vector<XmlDom::XmlElement> minus;
  // A bracketed group is a member like any word, (a XOR b) c as much as
  // (a) c: leaving it out would search c alone.
  for (const XmlDom::XmlElement& member : OperandChildren(s)) {
    if (AttributeText(member, "plus") == "yes") {
      plus.push_back(member);
    } else if (AttributeText(member, "minus") == "yes") {
      minus.push_back(member);
    } else {
      plain.push_back(member);
    }
  }
  for (const XmlDom::XmlElement& member : plus) TranslateMainExpression(member, all, c);
  for (const XmlDom::XmlElement& member : plain) TranslateMainExpression(member, all, c);
  for (const XmlDom::XmlElement& member : minus) TranslateMainExpression(member, AppendNewElement(all, "not"), c);
}

}  // namespace searchui
