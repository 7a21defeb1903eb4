// Terms and labels: plain and excluded terms, lists, search functions,
// comparisons with data type references, field aliases, and the small
// services the whole translation shares.
#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "core/xml/xpath_literal.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "searchui/query/query_tokens.h"
#include "searchui/query/query_translation.h"
#include "searchui/query/query_translation_util.h"

namespace searchui {

namespace {

// Names of the elements OperandChildren accepts as operands. TranslateQuery finds the main
// expression and its constraint that way, so an operator element missing from this table would be
// passed over without any message.
constexpr std::array<std::string_view, 26> kOperatorNames = {
    "terms",    "term",    "and-equals", "not-equals", "followed-by", "preceded-by", "before",
    "after",    "within",  "near",       "not",        "and",         "and-not",     "or",
    "xor",      "implies", "iff",        "agree",      "field",       "match",       "for-all",
    "for-any",  "filter",  "required",   "optional",   "natural"};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 0x7F become where char is signed.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// Sets the term attributes a search function asks for; true for "ref".
bool ApplyFunction(const std::string& name, XmlDom::XmlElement& e) {
  struct Function {
    const char* name;
    const char* attribute;
    const char* value;
  };
  static constexpr Function kFunctions[] = {
      {"topic", "type", "topic"}, {"stem", "similar", "yes"}, {"nostem", "similar", "no"},
      {"case", "case", "yes"},    {"nocase", "case", "no"},   {"marks", "marks", "yes"},
      {"nomarks", "marks", "no"},
  };
  // "ref" sets no attribute itself; the true result makes TranslateTerm hand the whole term to
  // TranslateReference.
  if (name == "ref") return true;
  if (name == "exact") {
    e.SetAttribute("similar", "no");
    e.SetAttribute("case", "yes");
    e.SetAttribute("marks", "yes");
    return false;
  }
  // A name outside the table leaves the element untouched. SetAttribute overwrites, so when two
  // functions set the same attribute the one applied last wins: "stem" followed by "nostem" ends
  // as similar="no".
  for (const Function& function : kFunctions) {
    if (name == function.name) e.SetAttribute(function.attribute, function.value);
  }
  return false;
}

std::string JoinedWith(const std::string& list, const std::string& item) {
  return list.empty() ? item : list + " " + item;
}

}  // namespace

// Answers an empty string for a null node, which lets callers compare the name of a parent that
// may not exist, as SimplifyQuery does at the root.
std::string ElementName(const XmlDom::XmlNode& node) {
  if (node.IsNull()) return {};
  const XmlDom::XmlString name = node.GetNodeName();
  return name.IsNull() ? std::string() : std::string(name.chars());
}

// Reads the count of a numbered attribute family such as field1, field2. Each item has at least
// one attribute of its own, so the element's attribute count is an upper bound; capping there
// keeps a count like "2000000000" from driving the callers' loops that long. Negative, missing and
// non-numeric counts become 0.
int64_t CountedAttribute(const XmlDom::XmlElement& element, const char* name) {
  const int64_t count = TextToNumber(AttributeText(element, name));
  if (count <= 0) return 0;
  return std::min<int64_t>(count, element.GetAttributes().GetLength());
}

bool IsTermOrList(const XmlDom::XmlNode& node) {
  const std::string name = ElementName(node);
  return name == "term" || name == "terms";
}

// A null element, a missing attribute and an empty one all read as "", so a caller that must tell
// them apart has to ask HasAttribute.
std::string AttributeText(const XmlDom::XmlElement& element, const char* name) {
  if (element.IsNull()) return {};
  const XmlDom::XmlString value = element.GetAttribute(name);
  return value.IsNull() ? std::string() : std::string(value.chars());
}

std::string ElementText(const XmlDom::XmlNode& node) {
  const XmlDom::XmlString text = node.GetRawText();
  return text.IsNull() ? std::string() : std::string(text.chars());
}

XmlDom::XmlElement NewElement(const XmlDom::XmlNode& near, const char* name) {
  return near.GetOwnerDocument().CreateElement(name);
}

XmlDom::XmlElement AppendNewElement(XmlDom::XmlNode parent, const char* name) {
  XmlDom::XmlElement element = NewElement(parent, name);
  parent.AppendChild(element);
  return element;
}

bool IsQueryOperatorName(std::string_view name) {
  return std::find(kOperatorNames.begin(), kOperatorNames.end(), name) != kOperatorNames.end();
}

std::vector<XmlDom::XmlElement> OperandChildren(const XmlDom::XmlNode& element) {
  std::vector<XmlDom::XmlElement> operands;
  if (element.IsNull()) return operands;
  for (XmlDom::XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Node type 1 is an element; text nodes and elements that are not operators are skipped, while
    // document order is kept.
    if (child.GetNodeType() == 1 && IsQueryOperatorName(ElementName(child))) operands.emplace_back(child);
  }
  return operands;
}

// Text that is not in the table comes back unchanged, so a comparison already in its long form,
// such as "less-equal", passes through.
std::string NormaliseComparison(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"in", "default"}, {"<", "less"},   {"<=", "less-equal"}, {">", "greater"},
      {">=", "greater-equal"}, {"=", "equal"}, {"==", "equal"},  {"!=", "not-equal"},
  };
  for (const auto& [written, name] : kNames) {
    if (text == written) return std::string(name);
  }
  return std::string(text);
}

std::string NormaliseUnit(std::string_view text) {
  const std::string_view unit = DistanceUnit(text);
  return std::string(unit.empty() ? text : unit);
}

std::string NumberText(int64_t value) { return std::to_string(value); }

// Reads an optional minus sign and the leading digits, then stops: "12abc" gives 12, "-5" gives
// -5, and "" or "abc" gives 0. Results are held within the 32-bit signed range.
int64_t TextToNumber(std::string_view text) {
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Clamping at every digit keeps value * 10 well inside 64 bits however long the text is. The
    // limit is one above the int32 maximum so that a negative number can reach -2147483648; the
    // return brings a positive one back to 2147483647.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), kLimit + 1);
  }
  return negative ? -value : std::min(value, kLimit);
}

// Records the field under the nearest enclosing query element and answers the new alias name. The
// element must already be attached to the tree, or the climb finds no query and the element itself
// receives the aliases. Equal fields are not merged: naming one field twice yields two aliases.
std::string AddFieldAlias(const std::string& field, const XmlDom::XmlElement& element) {
  XmlDom::XmlNode query = element;
  while (!query.IsNull() && ElementName(query) != "query") query = query.GetParentNode();
  if (query.IsNull()) query = element;
  XmlDom::XmlElement queryElement(query);
  XmlDom::XmlElement aliases = queryElement.FindChildElement("aliases");
  if (aliases.IsNull()) {
    aliases = NewElement(queryElement, "aliases");
    // The aliases element becomes the query's first child, ahead of constraints and the main
    // expression.
    queryElement.InsertBefore(aliases, queryElement.GetFirstChild());
  }
  int64_t count = 0;
  for (XmlDom::XmlNode child = aliases.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (ElementName(child) == "alias") ++count;
  }
  // Numbering continues from the aliases already present, so with alias1 and alias2 in place the
  // next is alias3, whichever term asks.
  const std::string name = "alias" + NumberText(count + 1);
  XmlDom::XmlElement alias = AppendNewElement(aliases, "alias");
  alias.SetAttribute("name", name.c_str());
  alias.AppendChild(alias.GetOwnerDocument().CreateTextNode(field.c_str()));
  return name;
}

// Turns a written label into the name LabelTerms stored in ourLabel. For "3", id3 wins if some
// term carries it, then auto3, the third unlabelled term; if neither exists the answer is still
// id3.
std::string ResolveLabelReference(const XmlDom::XmlElement& reference) {
  const std::string text = ElementText(reference);
  const std::string id = "id" + text;
  const std::string automatic = "auto" + text;
  const auto found = [&reference](const std::string& name) {
    const std::string path = "ancestor::query//*[@ourLabel=" + XPathStringLiteral(name) + "]";
    return !reference.SelectSingleNode(path.c_str()).IsNull();
  };
  if (found(id) || !found(automatic)) return id;
  return automatic;
}

// Looks the manager up on first use and keeps the pointer, so a query without references never
// asks the registry for it.
bridge::DataTypeManager& QueryTranslator::DataTypes() {
  if (dataTypes_ == nullptr) dataTypes_ = &frontend::implementation<bridge::DataTypeManager>();
  return *dataTypes_;
}

// Appends the translation of parse tree term s under p, and adds its field restriction, if any,
// under c. A label "auto1" with two fields gives a field element with term="auto1" and
// name="alias1 alias2". Anything but a term or list answers a null element and appends nothing.
// Terms inside a list get no ourLabel from LabelTerms, so they receive neither id nor field
// restriction here.
XmlDom::XmlElement QueryTranslator::TranslateTerm(const XmlDom::XmlElement& s, XmlDom::XmlNode p,
                                                  const XmlDom::XmlElement& c) {
  if (!IsTermOrList(s)) return {};
  const bool list = ElementName(s) == "terms";
  XmlDom::XmlElement e =
      AppendNewElement(p, list ? "terms" : (AttributeText(s, "exclude") == "yes" ? "not-term" : "term"));

  const std::string label = AttributeText(s, "ourLabel");
  if (!label.empty()) {
    e.SetAttribute("id", label.c_str());
    // Without a constraint parent the field restriction has no place: the
    // fields are dropped rather than leaving aliases nothing names.
    std::string aliasNames;
    const int64_t fields = c.IsNull() ? 0 : CountedAttribute(s, "fields");
    for (int64_t i = 1; i <= fields; ++i) {
      const std::string field = AttributeText(s, ("field" + NumberText(i)).c_str());
      aliasNames = JoinedWith(aliasNames, AddFieldAlias(field, e));
    }
    if (!aliasNames.empty()) {
      XmlDom::XmlElement constraint = AppendNewElement(c, "field");
      constraint.SetAttribute("term", label.c_str());
      constraint.SetAttribute("name", aliasNames.c_str());
    }
  }

  const int64_t funcs = CountedAttribute(s, "funcs");
  if (list) {
    // A function around a list acts on every term in it, as if written
    // around each: after the term's own functions and those of lists nearer
    // to it.
    std::vector<std::string> functions;
    for (int64_t i = 1; i <= funcs; ++i) {
      functions.push_back(Lowered(AttributeText(s, ("func" + NumberText(i)).c_str())));
    }
    // Going in at the front puts the inner list's functions before the outer's. With stem around
    // an outer list and nostem around an inner one, the inner terms see nostem, then stem, and end
    // as similar="yes".
    listFunctions_.insert(listFunctions_.begin(), functions.begin(), functions.end());
    for (const XmlDom::XmlElement& child : OperandChildren(s)) TranslateTerm(child, e, c);
    // Nested lists have removed their own entries by now, so the first functions.size() entries
    // are the ones added above; siblings of this list must not inherit them.
    listFunctions_.erase(listFunctions_.begin(),
                         listFunctions_.begin() + static_cast<std::ptrdiff_t>(functions.size()));
    return e;
  }

  bool refFunction = false;
  for (int64_t i = 1; i <= funcs; ++i) {
    if (ApplyFunction(Lowered(AttributeText(s, ("func" + NumberText(i)).c_str())), e)) refFunction = true;
  }
  for (const std::string& function : listFunctions_) {
    if (ApplyFunction(function, e)) refFunction = true;
  }

  const int64_t ops = TextToNumber(AttributeText(s, "ops"));
  // A term is a reference when it has as many operators as reference values, and at least one, or
  // when a "ref" function applies to it or to a list around it.
  if ((ops > 0 && ops == TextToNumber(AttributeText(s, "refs"))) || refFunction) {
    TranslateReference(s, e);
    return e;
  }

  for (XmlDom::XmlNode child = s.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Deep copies leave the parse tree as it was.
    e.AppendChild(child.CloneNode(true));
  }
  constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
  const XmlDom::XmlString language = s.GetAttributeNS(reinterpret_cast<const XmlDom::XChar*>(kXmlNamespace),
                                                      reinterpret_cast<const XmlDom::XChar*>("lang"));
  // HasAttribute keeps an xml:lang that is present but empty, which the first test alone would
  // drop.
  if (!language.IsEmpty() || s.HasAttribute("xml:lang")) e.SetAttribute("xml:lang", language);
  return e;
}

void QueryTranslator::TranslateReference(const XmlDom::XmlElement& s, XmlDom::XmlElement& e) {
  const std::string text = ElementText(s);
  bridge::DataTypeManager& dataTypes = DataTypes();
  // The text is tried as an alias in the query's language first, and only then as the name of a
  // data type.
  std::string dataType = dataTypes.getDataTypeFromAlias(text, language_);
  if (dataType.empty() && !text.empty() && dataTypes.hasDataType(text)) dataType = text;

  std::string matches;
  std::string references;
  if (!dataType.empty()) {
    const int64_t refs = CountedAttribute(s, "refs");
    for (int64_t i = 1; i <= refs; ++i) {
      e.SetAttribute("type", "reference");
      const std::string comparison = NormaliseComparison(AttributeText(s, ("op" + NumberText(i)).c_str()));
      const bridge::ReferenceParse parsed =
          dataTypes.parse(dataType, AttributeText(s, ("ref" + NumberText(i)).c_str()), language_);
      // A failed parse answers the input with score 0: no reference.
      if (parsed.score <= 0 || parsed.reference.empty()) continue;
      // Both lists grow together, after the parse has succeeded, so a failed value leaves no
      // comparison behind. Operators ">=" and "<" with values parsed to r1 and r2 give
      // match="greater-equal less" and the text "r1 r2".
      matches = JoinedWith(matches, comparison);
      references = JoinedWith(references, parsed.reference);
    }
  }
  // With no comparison to write, the term matches any reference of the data type, whose name
  // becomes its text; an unknown data type leaves the term without text.
  if (matches.empty()) {
    e.SetAttribute("match", "any");
    if (!dataType.empty()) e.AppendChild(e.GetOwnerDocument().CreateTextNode(dataType.c_str()));
  } else {
    e.SetAttribute("match", matches.c_str());
    e.AppendChild(e.GetOwnerDocument().CreateTextNode(references.c_str()));
  }
}

}  // namespace searchui
