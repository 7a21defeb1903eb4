// Translation of an advanced query parse tree (query_parse_tree.h) into the
// "query" element of type "vestamar" that the engine's searcher reads: terms,
// field aliases, the term tree and the constraints on labelled terms.
//
// The translator reads the labels TranslateQuery puts on the parse tree in
// the attribute "ourLabel"; S is always a parse tree element, P the element
// the term tree grows under and C the constraint parent (the "and" inside the
// query's "constraints"), which may be null where a term has no place for
// constraints. Unknown elements add nothing; nothing here reports errors
// except the XML model's own exceptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"

namespace bridge {
class DataTypeManager;
}

namespace searchui {

// True for the names of parse tree elements that are operands: terms, lists
// and operators. Children of other names (spans) are never operands.
bool IsQueryOperatorName(std::string_view name);
// The operand child elements of `element`, in order.
std::vector<XmlDom::XmlElement> OperandChildren(const XmlDom::XmlNode& element);

// The constraint name of a comparison ("<" → "less"); other text unchanged.
std::string NormaliseComparison(std::string_view text);
// The unit name of a distance unit word ("Words" → "word"); other text unchanged.
std::string NormaliseUnit(std::string_view text);
std::string NumberText(int64_t value);
// The integer at the start of `text` (optional "-", then digits); 0 when there
// is no digit. Values beyond 32 bits are cut to the nearest end.
int64_t TextToNumber(std::string_view text);

// Adds an alias for `field` to the aliases of the query that holds `element`
// (or is it) and answers its name: "alias1", "alias2", ... in order.
std::string AddFieldAlias(const std::string& field, const XmlDom::XmlElement& element);
// The id of the term a label reference names: "id<label>" when the user gave
// that label (or no term has either id), else "auto<label>".
std::string ResolveLabelReference(const XmlDom::XmlElement& reference);

class QueryTranslator {
 public:
  // `dataTypes` null: the registered bridge::DataTypeManager, asked for only
  // when a reference term is met.
  explicit QueryTranslator(std::string language, bridge::DataTypeManager* dataTypes = nullptr)
      : language_(std::move(language)), dataTypes_(dataTypes) {}

  // The query element made in `document` (the parse tree's), not attached;
  // null when the root has no operand. Labels the parse tree's terms.
  XmlDom::XmlElement TranslateQuery(const XmlDom::XmlElement& root, XmlDom::XmlDocument& document);

  // Terms and labels.
  XmlDom::XmlElement TranslateTerm(const XmlDom::XmlElement& s, XmlDom::XmlNode p, const XmlDom::XmlElement& c);

  // The main expression.
  void TranslateMainExpression(const XmlDom::XmlElement& s, XmlDom::XmlNode p, const XmlDom::XmlElement& c);
  void TranslateNatural(const XmlDom::XmlElement& s, XmlDom::XmlElement query, const XmlDom::XmlElement& c);
  // The members of a natural list into `all`: marked plus first, then the
  // unmarked, then each marked minus under a not.
  void TranslateNaturalMembers(const XmlDom::XmlElement& s, XmlDom::XmlElement all, const XmlDom::XmlElement& c);

  // The constraint expression.
  void TranslateConstraint(const XmlDom::XmlElement& s, XmlDom::XmlElement c);

 private:
  void TranslateProximityOrTerm(const XmlDom::XmlElement& s, XmlDom::XmlNode p, const XmlDom::XmlElement& c);
  void TranslateProximity(const XmlDom::XmlElement& s, const char* type, int offset, XmlDom::XmlNode p,
                          const XmlDom::XmlElement& c);
  void TranslateTermOrEquals(const XmlDom::XmlElement& s, XmlDom::XmlNode p, const XmlDom::XmlElement& c);
  void TranslateEqualsOperator(const XmlDom::XmlElement& s, bool andEquals, XmlDom::XmlNode p,
                               const XmlDom::XmlElement& c);

  void TranslateConstraintOperand(const XmlDom::XmlElement& s, XmlDom::XmlElement c);
  void TranslateConstraintProximity(const XmlDom::XmlElement& s, const char* type, int offset, XmlDom::XmlElement c);
  void TranslateAgree(const XmlDom::XmlElement& s, XmlDom::XmlElement c);
  void TranslateMatch(const XmlDom::XmlElement& s, XmlDom::XmlElement c);
  void TranslateQuantifier(const XmlDom::XmlElement& s, const std::string& name, XmlDom::XmlElement c);
  void TranslateFieldConstraint(const XmlDom::XmlElement& s, XmlDom::XmlElement c);
  // Translates each operand into `c` and answers, per neighbouring pair of
  // operands, the last label reference of one and the first of the next.
  std::vector<std::pair<std::string, std::string>> PairOperands(const XmlDom::XmlElement& s, XmlDom::XmlElement c);

  void TranslateReference(const XmlDom::XmlElement& s, XmlDom::XmlElement& e);
  bridge::DataTypeManager& DataTypes();

  std::string language_;
  bridge::DataTypeManager* dataTypes_;
  // The functions of the term lists being translated, innermost list first.
  std::vector<std::string> listFunctions_;
};

// Normalises the boolean structure in place: implies and iff rewritten,
// and-not spread, nested and/or/xor flattened, double negations dropped and
// single-child operators replaced by the child. `element` follows a
// replacement of itself.
void SimplifyQuery(XmlDom::XmlElement& element);
// Turns every negation of the term tree into and-not whose first child is the
// positive part (a term matching anything when there is none). `root`
// follows a replacement of itself.
void CollapseNegations(XmlDom::XmlElement& root);

// TranslateQuery with the registered data type manager.
XmlDom::XmlElement TranslateQuery(const XmlDom::XmlElement& root, const std::string& language,
                                  XmlDom::XmlDocument& document);

}  // namespace searchui
