// The translation driver: labels the parse tree's terms, builds the query's
// skeleton, translates the main and constraint expressions and normalises
// the boolean structure.
#include <exception>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "core/xml/xml_exception.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/advanced_query_text.h"
#include "searchui/query/language_markup.h"
#include "searchui/query/query_translation.h"
#include "searchui/query/query_translation_util.h"

namespace searchui {

namespace {

constexpr const char* kFacility = "QueryParser";

XmlDom::XmlElement FirstChildElement(const XmlDom::XmlNode& node) {
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() == 1) return XmlDom::XmlElement(child);
  }
  return {};
}

std::vector<XmlDom::XmlElement> ChildElements(const XmlDom::XmlNode& node) {
  std::vector<XmlDom::XmlElement> children;
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() == 1) children.emplace_back(child);
  }
  return children;
}

// Puts `replacement` where `old` stands; a root handle on `old` follows.
void Replace(XmlDom::XmlElement& root, const XmlDom::XmlElement& old, const XmlDom::XmlElement& replacement) {
  XmlDom::XmlNode parent = old.GetParentNode();
  if (!parent.IsNull()) {
    parent.InsertBefore(replacement, old);
    parent.RemoveChild(old);
  }
  if (old.IsSameNode(root)) root = replacement;
}

XmlDom::XmlElement NewMatchAnyTerm(const XmlDom::XmlNode& near) {
  XmlDom::XmlElement term = NewElement(near, "term");
  term.SetAttribute("match", "any");
  return term;
}

// Repeats `rewrite` on the first match of `expression` until none is left.
template <class Rewrite>
void RewriteAll(XmlDom::XmlElement& root, const char* expression, Rewrite rewrite) {
  for (;;) {
    const XmlDom::XmlNode found = root.SelectSingleNode(expression);
    if (found.IsNull()) return;
    rewrite(XmlDom::XmlElement(found));
  }
}

// Labels the parse tree's terms outside lists: "auto<n>" counting unlabelled
// terms from 1, "id<label>" for labelled ones. Answers the last n.
int64_t LabelTerms(const XmlDom::XmlElement& root) {
  int64_t count = 0;
  XmlDom::XmlNodeList terms =
      root.SelectNodes("(descendant-or-self::terms | descendant-or-self::term)[not(ancestor::terms)]");
  for (unsigned i = 0; i < terms.GetLength(); ++i) {
    XmlDom::XmlElement term(terms.GetItem(i));
    if (AttributeText(term, "isLabel") == "yes") continue;
    const std::string label = AttributeText(term, "label");
    const std::string ourLabel = label.empty() ? "auto" + NumberText(++count) : "id" + label;
    term.SetAttribute("ourLabel", ourLabel.c_str());
  }
  return count;
}

// Gives every id-less term of the term tree outside a list an id of its own,
// except the match-any terms that stand for "anything" in an and-not.
void IdentifyTerms(const XmlDom::XmlElement& tree, int64_t lastAuto) {
  XmlDom::XmlNodeList terms = tree.SelectNodes(
      "(descendant-or-self::term | descendant-or-self::not-term | descendant-or-self::terms)"
      "[not(ancestor::terms)][not(@id)][not(@match='any')]");
  for (unsigned i = 0; i < terms.GetLength(); ++i) {
    XmlDom::XmlElement term(terms.GetItem(i));
    term.SetAttribute("id", ("auto" + NumberText(++lastAuto)).c_str());
  }
}

// The engine's term tree has no exclusive or, and a term tree past this
// size is refused rather than written: each xor operand doubles the copies.
constexpr int64_t kMaxTermTreeElements = 4096;
// Nor may one xor's or/and-not form pass this size. The engine spreads its
// ands over its ors, and the negations nested in that form multiply what it
// spreads: a few hundred elements (a xor of six words, an iff of four) keep
// it busy for minutes. Four words in a xor, three in an iff chain, or an
// iff of two such xors stay below.
constexpr int64_t kMaxExclusiveOrElements = 48;

int64_t CountElements(const XmlDom::XmlNode& node) {
  int64_t count = 1;
  for (const XmlDom::XmlElement& child : ChildElements(node)) count += CountElements(child);
  return count;
}

// and-not(first, second) made of deep copies of both.
XmlDom::XmlElement CopiedAndNot(const XmlDom::XmlElement& first, const XmlDom::XmlElement& second) {
  XmlDom::XmlElement andNot = NewElement(first, "and-not");
  andNot.AppendChild(first.CloneNode(true));
  andNot.AppendChild(second.CloneNode(true));
  return andNot;
}

// Rewrites every xor of the term tree into or/and-not, innermost first:
// xor(A, B) is or(and-not(A, B), and-not(B, A)), and xor(A, B, C…) folds
// pairwise from the left (parity). The copies keep their ids, so a term's
// hits stay one term. 0 when done; else the limit the result would pass
// (kMaxExclusiveOrElements, kMaxTermTreeElements), the tree unchanged from
// that xor on.
int64_t RewriteExclusiveOr(XmlDom::XmlElement& root) {
  int64_t total = CountElements(root);
  for (;;) {
    const XmlDom::XmlNode found = root.SelectSingleNode("descendant-or-self::xor[not(descendant::xor)]");
    if (found.IsNull()) return 0;
    const XmlDom::XmlElement exclusive(found);
    const std::vector<XmlDom::XmlElement> operands = ChildElements(exclusive);
    if (operands.empty()) {
      XmlDom::XmlNode parent = exclusive.GetParentNode();
      if (parent.IsNull()) return kMaxTermTreeElements;
      parent.RemoveChild(exclusive);
      --total;
      continue;
    }
    // Sizes first: the rewrite is refused before anything is copied.
    int64_t size = CountElements(operands[0]);
    for (size_t i = 1; i < operands.size(); ++i) {
      size = 3 + 2 * (size + CountElements(operands[i]));
      if (size > kMaxExclusiveOrElements) return kMaxExclusiveOrElements;
      if (total - CountElements(exclusive) + size > kMaxTermTreeElements) return kMaxTermTreeElements;
    }
    XmlDom::XmlElement folded = operands[0];
    for (size_t i = 1; i < operands.size(); ++i) {
      XmlDom::XmlElement either = NewElement(exclusive, "or");
      either.AppendChild(CopiedAndNot(folded, operands[i]));
      either.AppendChild(CopiedAndNot(operands[i], folded));
      folded = either;
    }
    total += size - CountElements(exclusive);
    Replace(root, exclusive, folded);
  }
}

}  // namespace

void SimplifyQuery(XmlDom::XmlElement& element) {
  RewriteAll(element, "descendant-or-self::implies", [&element](const XmlDom::XmlElement& implies) {
    XmlDom::XmlElement either = NewElement(implies, "or");
    XmlDom::XmlElement negation = AppendNewElement(either, "not");
    const std::vector<XmlDom::XmlElement> children = ChildElements(implies);
    for (size_t i = 0; i < children.size(); ++i) {
      (i == 0 ? static_cast<XmlDom::XmlNode&>(negation) : either).AppendChild(children[i].CloneNode(true));
    }
    Replace(element, implies, either);
  });
  RewriteAll(element, "descendant-or-self::iff", [&element](const XmlDom::XmlElement& iff) {
    XmlDom::XmlElement negation = NewElement(iff, "not");
    XmlDom::XmlElement exclusive = AppendNewElement(negation, "xor");
    for (const XmlDom::XmlElement& child : ChildElements(iff)) exclusive.AppendChild(child);
    Replace(element, iff, negation);
  });
  RewriteAll(element, "descendant-or-self::and-not", [&element](const XmlDom::XmlElement& andNot) {
    XmlDom::XmlNode parent = andNot.GetParentNode();
    XmlDom::XmlElement target;
    if (ElementName(parent) == "and") {
      target = XmlDom::XmlElement(parent);
    } else {
      target = NewElement(andNot, "and");
      if (!parent.IsNull()) parent.InsertBefore(target, andNot);
    }
    const std::vector<XmlDom::XmlElement> children = ChildElements(andNot);
    for (size_t i = 0; i < children.size(); ++i) {
      if (i == 0) {
        target.AppendChild(children[i]);
      } else {
        AppendNewElement(target, "not").AppendChild(children[i]);
      }
    }
    if (!parent.IsNull()) parent.RemoveChild(andNot);
    if (andNot.IsSameNode(element)) element = target;
  });
  RewriteAll(element, "descendant-or-self::and/and | descendant-or-self::or/or | descendant-or-self::xor/xor",
             [](const XmlDom::XmlElement& inner) {
               XmlDom::XmlNode outer = inner.GetParentNode();
               for (const XmlDom::XmlElement& child : ChildElements(inner)) outer.InsertBefore(child, inner);
               outer.RemoveChild(inner);
             });
  RewriteAll(element, "descendant-or-self::not/not", [&element](const XmlDom::XmlElement& inner) {
    XmlDom::XmlElement outer(inner.GetParentNode());
    const XmlDom::XmlElement child = FirstChildElement(inner);
    if (child.IsNull()) {
      // not(not()) negates nothing twice: nothing is left.
      XmlDom::XmlNode parent = outer.GetParentNode();
      if (!parent.IsNull()) parent.RemoveChild(outer);
      else outer.RemoveChildren();
      return;
    }
    Replace(element, outer, child);
  });
  RewriteAll(element,
             "(descendant-or-self::and | descendant-or-self::or | descendant-or-self::and-not | "
             "descendant-or-self::xor)[count(*) = 1]",
             [&element](const XmlDom::XmlElement& single) { Replace(element, single, FirstChildElement(single)); });
}

void CollapseNegations(XmlDom::XmlElement& root) {
  RewriteAll(root, "descendant-or-self::and/not", [&root](const XmlDom::XmlElement& found) {
    XmlDom::XmlElement all(found.GetParentNode());
    XmlDom::XmlNode parent = all.GetParentNode();
    XmlDom::XmlElement andNot = NewElement(all, "and-not");
    if (!parent.IsNull()) parent.InsertBefore(andNot, all);
    for (const XmlDom::XmlElement& child : ChildElements(all)) {
      if (ElementName(child) != "not") continue;
      all.RemoveChild(child);
      const XmlDom::XmlElement negated = FirstChildElement(child);
      if (!negated.IsNull()) andNot.AppendChild(negated);
    }
    const std::vector<XmlDom::XmlElement> left = ChildElements(all);
    XmlDom::XmlElement positive = left.size() == 1 ? left.front() : left.empty() ? NewMatchAnyTerm(all) : all;
    andNot.InsertBefore(positive, andNot.GetFirstChild());
    if (!positive.IsSameNode(all) && !parent.IsNull()) parent.RemoveChild(all);
    if (all.IsSameNode(root)) root = andNot;
  });
  RewriteAll(root, "descendant-or-self::not", [&root](const XmlDom::XmlElement& negation) {
    XmlDom::XmlElement andNot = NewElement(negation, "and-not");
    XmlDom::XmlNode parent = negation.GetParentNode();
    if (!parent.IsNull()) parent.InsertBefore(andNot, negation);
    andNot.AppendChild(NewMatchAnyTerm(negation));
    const XmlDom::XmlElement negated = FirstChildElement(negation);
    if (!parent.IsNull()) parent.RemoveChild(negation);
    if (!negated.IsNull()) andNot.AppendChild(negated);
    if (negation.IsSameNode(root)) root = andNot;
  });
}

XmlDom::XmlElement QueryTranslator::TranslateQuery(const XmlDom::XmlElement& root, XmlDom::XmlDocument& document) {
  const std::vector<XmlDom::XmlElement> operands = OperandChildren(root);
  if (operands.empty()) return {};
  const int64_t lastAuto = LabelTerms(root);

  XmlDom::XmlElement query = document.CreateElement("query");
  query.SetAttribute("type", "vestamar");
  XmlDom::XmlElement constraints = AppendNewElement(query, "constraints");
  XmlDom::XmlElement constraintParent = AppendNewElement(constraints, "and");

  if (ElementName(operands[0]) == "natural") {
    TranslateNatural(operands[0], query, constraintParent);
  } else {
    TranslateMainExpression(operands[0], query, constraintParent);
  }
  if (operands.size() > 1) TranslateConstraint(operands[1], constraintParent);

  if (FirstChildElement(constraintParent).IsNull()) {
    query.RemoveChild(constraints);
  } else {
    query.AppendChild(constraints);
  }
  SimplifyQuery(query);

  for (XmlDom::XmlElement child : ChildElements(query)) {
    const std::string name = ElementName(child);
    if (name == "aliases" || name == "constraints") continue;
    CollapseNegations(child);
    IdentifyTerms(child, lastAuto);
    if (const int64_t limit = RewriteExclusiveOr(child); limit != 0) {
      LogMessage(kLogError, kFacility, "Query not translated: an exclusive or needs more than %lld elements",
                 static_cast<long long>(limit));
      return {};
    }
    break;
  }
  return query;
}

XmlDom::XmlElement TranslateQuery(const XmlDom::XmlElement& root, const std::string& language,
                                  XmlDom::XmlDocument& document) {
  return QueryTranslator(language).TranslateQuery(root, document);
}

XmlDom::XmlElement CQelAdvancedQueryParser::Translate(const XmlDom::XmlElement& element, const char* language,
                                                      XmlDom::XmlDocument& document) const {
  if (element.IsNull()) return element;
  try {
    const XmlDom::XmlString xml = element.GetXml();
    if (xml.IsEmpty()) return element;
    std::string bytes(xml.chars());
    XmlDom::XmlDocument copy = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
    if (copy.IsNull()) return {};
    document = copy;
    return TranslateQuery(document.GetDocumentElement(), language == nullptr ? "" : language, document);
  } catch (const std::exception&) {
    LogMessage(kLogError, kFacility, "Query not translated: %s", util::DescribeCurrentException().c_str());
  }
  return {};
}

std::string TranslateAdvancedQueryText(std::u16string_view text, const std::string& language) {
  if (text.empty() || !AcceptQueryLength(text.size())) return {};
  try {
    const unicode::ustring converted = ConvertLanguageMarkup(text.data(), static_cast<uint32_t>(text.size()));
    const CQelAdvancedQueryParser parser;
    const XmlDom::XmlElement root = parser.Parse(converted.c_str());
    if (root.IsNull()) return {};
    XmlDom::XmlDocument document;
    const XmlDom::XmlElement query = parser.Translate(root, language.c_str(), document);
    if (query.IsNull()) return {};
    const XmlDom::XmlString xml = query.GetXml();
    return xml.IsNull() ? std::string() : std::string(xml.chars());
  } catch (const std::exception&) {
    LogMessage(kLogError, kFacility, "Query not translated: %s", util::DescribeCurrentException().c_str());
  }
  return {};
}

std::string TranslateAdvancedQueryText(std::string_view text, const std::string& language) {
  const unicode::ustring units = UTF8ToUString(text.data(), text.size());
  return TranslateAdvancedQueryText(std::u16string_view(units.c_str(), units.size()), language);
}

}  // namespace searchui
