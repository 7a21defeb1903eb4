/*
 * Builds the XML tree of a query, one grammar reduction at a time. Reduce gets a production number
 * and the symbols it covers, each holding a node or a token, and tries families of cases until one
 * owns the number. The steps of a case work in order on the shared node_: one passes up or makes a
 * node, later ones add attributes, children and the source span. The finished node goes back in a
 * stack element, so that it can be a symbol of a later reduction. Spans and counters are kept as
 * attributes on the nodes, where later reductions read them back.
 */
#include "searchui/query/query_parse_tree.h"

#include <cstdlib>

namespace searchui {

namespace {

// Symbol returns a reference, so its answer for an index out of range must outlive the call.
const AdvancedQueryParserStackElement kNoSymbol;

// The DOM's node type number for elements.
constexpr int kElementNode = 1;

// Gives an empty element for any other node type; IsNull must be tested before attributes are
// written.
XmlDom::XmlElement AsElement(const XmlDom::XmlNode& node) {
  if (node.GetNodeType() != kElementNode) return {};
  return XmlDom::XmlElement(node);
}

bool HasName(const XmlDom::XmlNode& node, const char* name) {
  return node.GetNodeType() == kElementNode && node.GetNodeName() == name;
}

void SetNumber(XmlDom::XmlElement& element, const char* name, int value) {
  element.SetAttribute(name, std::to_string(value).c_str());
}

}  // namespace

// Gives 0 for a null element and for a missing, empty or non-numeric attribute.
// AddCountedAttribute relies on this to start counting at 1.
int ReadDecimalAttribute(const XmlDom::XmlElement& element, const char* name) {
  if (element.IsNull()) return 0;
  const XmlDom::XmlString text = element.GetAttribute(name);
  if (text.IsEmpty()) return 0;
  return static_cast<int>(std::strtol(text.chars(), nullptr, 10));
}

AdvancedQueryParserYaccClass::AdvancedQueryParserYaccClass(const AdvancedQueryText& query)
    : document_(XmlDom::XmlDocument::CreateNew()), query_(query) {
  // Throwing here lets the other methods create nodes without testing the document each time.
  if (document_.IsNull()) throw std::bad_alloc();
}

AdvancedQueryParserStackElement AdvancedQueryParserYaccClass::Reduce(
    int production, std::span<const AdvancedQueryParserStackElement> symbols) {
  symbols_ = symbols;
  // Without this reset, a production that no family owns would return the node of the previous
  // reduction.
  node_ = XmlDom::XmlNode();
  // The first family that owns the production acts; none owns those without an action.
  using Family = bool (AdvancedQueryParserYaccClass::*)(int);
  // No production number stands in two families, so their order does not change the result.
  static constexpr Family kFamilies[] = {
      &AdvancedQueryParserYaccClass::ReduceTerm,       &AdvancedQueryParserYaccClass::ReduceModifier,
      &AdvancedQueryParserYaccClass::ReduceOperator,   &AdvancedQueryParserYaccClass::ReduceProximity,
      &AdvancedQueryParserYaccClass::ReduceQuantifier, &AdvancedQueryParserYaccClass::ReducePassThrough};
  for (const Family family : kFamilies) {
    if ((this->*family)(production)) break;
  }
  AdvancedQueryParserStackElement element;
  element.SetNode(node_);
  // The span only borrows the caller's symbols, so it is dropped before they can go away.
  symbols_ = {};
  return element;
}

// Terms: a word, a quoted or slash string, a label.
bool AdvancedQueryParserYaccClass::ReduceTerm(int production) {
  switch (production) {
    case 1:
    case 2:
    case 4:
      MakeTerm(0), SetSpan(0);
      return true;
    case 3:
    // The text comes from the middle symbol, but the span also covers the symbols on either side
    // of it.
    case 10:
      // The slash string keeps its term as built: no rewriting of the text.
      MakeTerm(1), SetSpan(0, 2);
      return true;
    case 5:
      MakeTerm(1), SetSpan(1);
      return true;
    case 18:
    case 19:
      MakeTerm(1), SetFlag("isLabel"), SetSpan(0, 1);
      return true;
    default:
      return false;
  }
}

// A node passed up with a flag or an attribute added: references,
// functions, exclusion, labels, fields, plus and minus.
bool AdvancedQueryParserYaccClass::ReduceModifier(int production) {
  switch (production) {
    // The node is passed up, not wrapped, so a second reduction of this kind adds op2 and ref2
    // beside op1 and ref1.
    case 7:
      PassNode(0), AddCountedAttribute("op", 1), AddCountedAttribute("ref", 2), SetSpan(0, 2);
      return true;
    case 11:
      PassNode(2), AddCountedAttribute("func", 0), SetSpan(0, 3);
      return true;
    case 14:
      PassNode(1), SetFlag("exclude"), SetSpan(0, 1);
      return true;
    case 21:
      PassNode(0), SetAttributeFromSymbol("label", 1), SetSpan(0, 1);
      return true;
    // No span is set here: the node keeps the one it had without the field.
    case 23:
    case 73:
    case 74:
      PassNode(2), AddCountedAttribute("field", 0);
      return true;
    case 51:
      PassNode(1), SetFlag("plus");
      return true;
    case 52:
      PassNode(1), SetFlag("minus");
      return true;
    case 57:
      // The flag must come before the wrapping, which makes node_ the new list. The wrapper also
      // protects a member that is itself a natural list: MergeElements dissolves only the outer
      // list, so the inner one stays whole and keeps its flag.
      PassNode(1), SetFlag("plus"), WrapNode("natural");
      return true;
    case 58:
      PassNode(1), SetFlag("minus"), WrapNode("natural");
      return true;
    default:
      return false;
  }
}

// Elements over their operands: the boolean operators, matches, agreement,
// term lists and the whole query.
bool AdvancedQueryParserYaccClass::ReduceOperator(int production) {
  switch (production) {
    case 16:
      MergeElements("terms", 0, 2), SetSpan(0, 2);
      return true;
    case 54:
    case 56:
      MergeElements("natural", 0, 1);
      return true;
    // Merges by element name alone, so an "and" made by cases 45 or 92 is also extended or
    // dissolved here instead of nested.
    case 101:
      MergeElements("and", 0, 2);
      return true;
    // From here on, binary elements take the span of their middle symbol, not of the whole
    // expression.
    case 26:
      MakeElement("and-equals", 0, 2), SetSpan(1);
      return true;
    case 27:
      MakeElement("not-equals", 0, 2), SetSpan(1);
      return true;
    case 45:
    case 92:
      MakeElement("and", 0, 2), SetSpan(1);
      return true;
    case 46:
    case 47:
    case 93:
    case 94:
      MakeElement("and-not", 0, 2), SetSpan(1);
      return true;
    case 48:
    case 95:
      MakeElement("or", 0, 2), SetSpan(1);
      return true;
    case 96:
      MakeElement("xor", 0, 2), SetSpan(1);
      return true;
    case 97:
      MakeElement("implies", 0, 2), SetSpan(1);
      return true;
    case 98:
      MakeElement("iff", 0, 2), SetSpan(1);
      return true;
    case 76:
    case 77:
      MakeElement("match", 0, 2), SetSpan(1);
      return true;
    case 68:
    case 69:
    case 70:
    case 71:
      MakeElement("agree", 0, 2), AddCountedAttribute("op", 1), SetSpan(1);
      return true;
    case 44:
    case 91:
      MakeElement("not", 1), SetSpan(0);
      return true;
    case 102:
      MakeElement("query", 0);
      return true;
    case 103:
      MakeElement("query", 0, 2);
      return true;
    default:
      return false;
  }
}

// Proximity operators, their ranges and the nodes they join.
bool AdvancedQueryParserYaccClass::ReduceProximity(int production) {
  switch (production) {
    // An index of -1 leaves that bound out; the same index twice means one token holding both
    // bounds.
    case 29:
      MakeProximityRange(-1, 0), SetSpan(0);
      return true;
    case 30:
      MakeProximityRange(0, -1), SetSpan(0, 1);
      return true;
    case 31:
      MakeProximityRange(0, 0), SetSpan(0);
      return true;
    case 32:
      MakeProximityRange(0, 2), SetSpan(0, 2);
      return true;
    case 33:
      MakeElement("followed-by"), SetSpan(0);
      return true;
    case 34:
      MakeElement("preceded-by"), SetSpan(0);
      return true;
    case 35:
      MakeElement("before"), SetSpan(0);
      return true;
    case 36:
      MakeElement("after"), SetSpan(0);
      return true;
    case 37:
      MakeElement("within"), SetSpan(0);
      return true;
    case 38:
      MakeElement("near"), SetSpan(0);
      return true;
    // The operator's own element, as made by cases 33 to 38, becomes the parent of the two
    // operands.
    case 40:
    case 59:
    case 60:
    case 61:
    case 62:
      PassNode(1), AppendNodes(0, 2), SetSpan(1);
      return true;
    // The symbols are left operand, operator, range, unit and right operand. The range element
    // only lends its attributes and does not enter the tree; the span runs from the operator
    // through the unit.
    case 41:
    case 63:
    case 64:
    case 65:
    case 66:
      PassNode(1), AppendNodes(0, 4), CopyProximityRange(2, 3), SetSpan(1, 3);
      return true;
    default:
      return false;
  }
}

// Quantifiers over a field: for-all, for-any, filter, required, optional.
bool AdvancedQueryParserYaccClass::ReduceQuantifier(int production) {
  switch (production) {
    // Symbol 1 is the operand that gets the label, symbol 2 the label's text and symbol 4 the
    // second child. Cases 86, 88 and 89 add symbol 7 as a third child.
    case 83:
      MakeQuantifier("for-all", 1, 2, 4), SetSpan(0);
      return true;
    case 84:
      MakeQuantifier("for-any", 1, 2, 4), SetSpan(0);
      return true;
    case 85:
      MakeQuantifier("filter", 1, 2, 4), SetSpan(0);
      return true;
    case 87:
      MakeQuantifier("required", 1, 2, 4), SetSpan(0);
      return true;
    case 86:
      MakeQuantifier("filter", 1, 2, 4, 7), SetSpan(0);
      return true;
    case 88:
      MakeQuantifier("required", 1, 2, 4, 7), SetSpan(0);
      return true;
    case 89:
      MakeQuantifier("optional", 1, 2, 4, 7), SetSpan(0);
      return true;
    default:
      return false;
  }
}

// Productions whose node is one of their symbols' as it stands.
bool AdvancedQueryParserYaccClass::ReducePassThrough(int production) {
  switch (production) {
    case 6:
    case 9:
    case 13:
    case 15:
    case 20:
    case 22:
    case 25:
    case 39:
    case 43:
    case 50:
    case 53:
    case 55:
    case 79:
    case 80:
    case 81:
    case 82:
    case 90:
    case 100:
      PassNode(0);
      return true;
    // The symbols around symbol 1 leave no trace in the tree, and the node keeps its own span.
    case 8:
    case 12:
    case 17:
    case 24:
    case 28:
    case 42:
    case 49:
    case 67:
    case 72:
    case 75:
    case 78:
    case 99:
      PassNode(1);
      return true;
    default:
      return false;
  }
}

const AdvancedQueryParserStackElement& AdvancedQueryParserYaccClass::Symbol(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= symbols_.size()) return kNoSymbol;
  return symbols_[static_cast<size_t>(i)];
}

// A node takes precedence over a token; a symbol with neither gives an empty string.
std::string AdvancedQueryParserYaccClass::SymbolText(int i) const {
  const AdvancedQueryParserStackElement& symbol = Symbol(i);
  if (!symbol.node.IsNull()) {
    const XmlDom::XmlString text = symbol.node.GetText();
    // A std::string must not be built from a null pointer, so null text is caught first.
    return text.IsNull() ? std::string() : std::string(text.chars());
  }
  return symbol.token != nullptr ? symbol.token->text : std::string();
}

// For a node this reads back what WriteSpan stored. A node that was never given a span answers 0,
// 0, as does a symbol with neither node nor token.
std::pair<int, int> AdvancedQueryParserYaccClass::SymbolSpan(int i) const {
  const AdvancedQueryParserStackElement& symbol = Symbol(i);
  if (!symbol.node.IsNull()) {
    const XmlDom::XmlElement element = AsElement(symbol.node);
    return {ReadDecimalAttribute(element, "offset"), ReadDecimalAttribute(element, "length")};
  }
  if (symbol.token != nullptr) {
    return {static_cast<int>(symbol.token->offset), static_cast<int>(symbol.token->length)};
  }
  return {0, 0};
}

XmlDom::XmlElement AdvancedQueryParserYaccClass::NodeElement() const { return AsElement(node_); }

// Nodes are handles, so attributes set after this land on the symbol's own node, not on a copy.
void AdvancedQueryParserYaccClass::PassNode(int i) { node_ = Symbol(i).node; }

void AdvancedQueryParserYaccClass::MakeElement(const char* name) { node_ = document_.CreateElement(name); }

void AdvancedQueryParserYaccClass::MakeElement(const char* name, int i) {
  MakeElement(name);
  node_.AppendChild(Symbol(i).node);
}

void AdvancedQueryParserYaccClass::MakeElement(const char* name, int i, int j) {
  MakeElement(name, i);
  node_.AppendChild(Symbol(j).node);
}

// Keeps lists flat. For a b c, the first merge makes natural(a, b) and the next appends c to that
// same element, giving natural(a, b, c) and not natural(natural(a, b), c). When both sides carry
// the name, the second's children move over in order and its emptied element is left out.
void AdvancedQueryParserYaccClass::MergeElements(const char* name, int i, int j) {
  const XmlDom::XmlNode& first = Symbol(i).node;
  if (HasName(first, name)) {
    node_ = first;
  } else {
    MakeElement(name, i);
  }
  const XmlDom::XmlNode& second = Symbol(j).node;
  if (!HasName(second, name)) {
    node_.AppendChild(second);
    return;
  }
  // AppendChild moves the child out of the second list, so its first child is then the next one to
  // move. Stepping by sibling would follow the child into its new parent.
  for (XmlDom::XmlNode child = second.GetFirstChild(); !child.IsNull(); child = second.GetFirstChild()) {
    node_.AppendChild(child);
  }
}

// The term takes the language of its first byte, and each run in another language goes into a
// span. For "abcd" with ab in en and cd in el, the result is a term in en holding the text "ab"
// and a span in el holding "cd". A symbol without a token gives an empty term.
void AdvancedQueryParserYaccClass::MakeTerm(int i) {
  XmlDom::XmlElement term = document_.CreateElement("term");
  node_ = term;
  const Lexeme* token = Symbol(i).token;
  if (token == nullptr) return;
  const std::string& termLanguage = query_.LanguageAt(token->SourceOffsetOf(0));
  if (!termLanguage.empty()) term.SetAttribute("xml:lang", termLanguage.c_str());
  const std::string& text = token->text;
  uint32_t start = 0;
  while (start < text.size()) {
    // Languages are looked up by source offset, because resolved escapes can make the text shorter
    // than its source.
    const std::string& language = query_.LanguageAt(token->SourceOffsetOf(start));
    // Starting one past the run's first byte makes each run at least one byte long, so the loop
    // always advances.
    uint32_t end = start + 1;
    while (end < text.size() && query_.LanguageAt(token->SourceOffsetOf(end)) == language) ++end;
    const std::string run = text.substr(start, end - start);
    if (language == termLanguage) {
      term.AppendChild(document_.CreateTextNode(run.c_str()));
    } else {
      XmlDom::XmlElement span = document_.CreateElement("span");
      span.SetAttribute("xml:lang", language.c_str());
      span.AppendChild(document_.CreateTextNode(run.c_str()));
      term.AppendChild(span);
    }
    start = end;
  }
}

// The label goes on the operand, not on the quantifier element. A negative l means there is no
// third child.
void AdvancedQueryParserYaccClass::MakeQuantifier(const char* name, int i, int j, int k, int l) {
  XmlDom::XmlElement operand = AsElement(Symbol(i).node);
  if (!operand.IsNull()) operand.SetAttribute("label", SymbolText(j).c_str());
  MakeElement(name, i, k);
  if (l >= 0) node_.AppendChild(Symbol(l).node);
}

void AdvancedQueryParserYaccClass::MakeProximityRange(int i, int j) {
  XmlDom::XmlElement proximity = document_.CreateElement("proximity");
  node_ = proximity;
  auto tokenText = [this](int index) {
    const Lexeme* token = Symbol(index).token;
    return token != nullptr ? token->text : std::string();
  };
  // One token holds both bounds and is split at its first hyphen: "3-5" gives min 3 and max 5,
  // while "3-" gives min 3 and an empty max, which CopyProximityRange then skips.
  if (i >= 0 && i == j) {
    const std::string range = tokenText(i);
    const size_t hyphen = range.find('-');
    proximity.SetAttribute("min", range.substr(0, hyphen).c_str());
    proximity.SetAttribute("max", hyphen == std::string::npos ? "" : range.substr(hyphen + 1).c_str());
    return;
  }
  if (i >= 0) proximity.SetAttribute("min", tokenText(i).c_str());
  if (j >= 0) proximity.SetAttribute("max", tokenText(j).c_str());
}

void AdvancedQueryParserYaccClass::SetFlag(const char* name) {
  XmlDom::XmlElement element = NodeElement();
  if (!element.IsNull()) element.SetAttribute(name, "yes");
}

void AdvancedQueryParserYaccClass::SetAttributeFromSymbol(const char* name, int i) {
  XmlDom::XmlElement element = NodeElement();
  if (!element.IsNull()) element.SetAttribute(name, SymbolText(i).c_str());
}

// Numbers repeated attributes and keeps their count under the plural name: the first "op" sets
// ops=1 and op1, the second ops=2 and op2, so earlier values are not overwritten.
void AdvancedQueryParserYaccClass::AddCountedAttribute(const std::string& name, int i) {
  XmlDom::XmlElement element = NodeElement();
  if (element.IsNull()) return;
  const std::string countName = name + "s";
  const int count = ReadDecimalAttribute(element, countName.c_str()) + 1;
  SetNumber(element, countName.c_str(), count);
  element.SetAttribute((name + std::to_string(count)).c_str(), SymbolText(i).c_str());
}

void AdvancedQueryParserYaccClass::CopyProximityRange(int i, int j) {
  XmlDom::XmlElement element = NodeElement();
  if (element.IsNull()) return;
  const XmlDom::XmlElement range = AsElement(Symbol(i).node);
  for (const char* name : {"min", "max"}) {
    if (range.IsNull()) break;
    const XmlDom::XmlString value = range.GetAttribute(name);
    // An empty bound must stay absent: SetWithinDistance tests with HasAttribute and would turn an
    // empty value into a distance.
    if (!value.IsEmpty()) element.SetAttribute(name, value.c_str());
  }
  element.SetAttribute("unit", SymbolText(j).c_str());
}

// Left goes before right, because TranslateProximity pairs each operand's last label with the
// first label of the next.
void AdvancedQueryParserYaccClass::AppendNodes(int i, int j) {
  if (node_.IsNull()) return;
  node_.AppendChild(Symbol(i).node);
  node_.AppendChild(Symbol(j).node);
}

void AdvancedQueryParserYaccClass::WrapNode(const char* name) {
  // The old node is held here because node_ is about to be replaced by its wrapper.
  const XmlDom::XmlNode previous = node_;
  node_ = document_.CreateElement(name);
  node_.AppendChild(previous);
}

void AdvancedQueryParserYaccClass::WriteSpan(int offset, int length) {
  XmlDom::XmlElement element = NodeElement();
  if (element.IsNull()) return;
  SetNumber(element, "offset", offset);
  SetNumber(element, "length", length);
}

void AdvancedQueryParserYaccClass::SetSpan(int i) {
  const auto [offset, length] = SymbolSpan(i);
  WriteSpan(offset, length);
}

// Covers everything from the start of symbol i to the end of symbol j, including what lies
// between. With i at offset 4 and j at offset 9 with length 1, the length is 9 + 1 - 4 = 6. Both
// spans are read before writing, since symbol i may be node_ itself, as in case 7.
void AdvancedQueryParserYaccClass::SetSpan(int i, int j) {
  const int offset = SymbolSpan(i).first;
  const auto [endOffset, endLength] = SymbolSpan(j);
  WriteSpan(offset, endOffset + endLength - offset);
}

}  // namespace searchui
