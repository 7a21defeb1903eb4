/*
 * Reads a query's XML into the tree of nodes and the constraint that a CQuery runs on.
 * ParseXmlQuery resets the query, settles options and query type, reads the aliases, then has
 * ParseNode build the tree by recursion; the tree is optimized, the constraint is read and the
 * root is reshaped so that And nodes can apply it. Names are resolved through the aliases and the
 * auxiliary node on the way. A null node means either an error or a stopped reading, which callers
 * tell apart by the query's error and cancel state.
 */
#include "searchindex/query/query_document.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/icu/collation.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"
#include "searchindex/query/qel_xml_conversion.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_constraint_reader.h"
#include "searchindex/query/query_not_node.h"
#include "searchindex/query/query_optimizer.h"
#include "searchindex/query/query_options.h"
#include "searchindex/query/query_or_node.h"
#include "searchindex/query/query_phrase_node.h"
#include "searchindex/query/query_term_record.h"
#include "searchindex/query/query_xml_children.h"

namespace SearchUtil {
namespace {

constexpr char kQueryDocumentFacility[] = "SearchUtil";
constexpr char kTooDeepError[] = "The query's nodes are nested too deeply.";

enum NodeElement { kAndElement, kAndNotElement, kNotTermElement, kOrElement, kTermElement, kTermsElement, kUnknown };

NodeElement NodeElementOf(const XmlDom::XmlString& name) {
  if (name == "and") return kAndElement;
  if (name == "and-not") return kAndNotElement;
  if (name == "not-term") return kNotTermElement;
  if (name == "or") return kOrElement;
  if (name == "term") return kTermElement;
  if (name == "terms") return kTermsElement;
  return kUnknown;
}

unicode::ustring FromUtf8(const XmlDom::XmlString& text) {
  return text.IsNull() ? unicode::ustring() : UTF8ToUString(text.chars(), std::strlen(text.chars()));
}

std::string Printable(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : text.chars(); }

// Logs the error and keeps it as the query's; the query's mode is then 0.
void Fail(CQuery& query, const std::string& message) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kQueryDocumentFacility, "%s", message.c_str());
  query.SetError(message);
}

void Warn(const char* message) {
  if (LogLevelEnabled(kLogWarning)) LogMessage(kLogWarning, kQueryDocumentFacility, "%s", message);
}

void WarnZeroTerms() { Warn("Term element resulted in zero terms."); }

// Counts the nesting of node elements for as long as a reading lasts.
class DepthGuard {
 public:
  explicit DepthGuard(std::uint32_t& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  std::uint32_t& depth_;
};

// An identifier for a "terms" element without one: the hexadecimal digits
// of one pseudo-random number and the decimal digits of another.
std::string RandomTermsId() {
  // One generator per thread, seeded once, so that readings on different threads share no state.
  thread_local std::mt19937 generator{std::random_device{}()};
  // The generator yields 32-bit numbers, at most eight hexadecimal digits, so the buffer has room
  // for them and the terminator.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(generator()));
  return hex + std::to_string(generator());
}

bool InTermsElement(const XmlDom::XmlElement& element) {
  const XmlDom::XmlNode parent = element.GetParentNode();
  // The parent may be the document itself, so its node type is checked before it is treated as an
  // element.
  return parent.GetNodeType() == XmlDom::kElementNode && XmlDom::XmlElement(parent).GetTagName() == "terms";
}

// A "not-term" outside "terms", read as a "terms" of its own made beside the
// document's tree; the id moves to the new element.
XmlDom::XmlElement AsOwnTermsElement(const XmlDom::XmlElement& element) {
  // A copy is moved under the new element because appending the original would take it out of the
  // caller's tree.
  XmlDom::XmlElement copy = element.CloneNode(true);
  XmlDom::XmlElement source = element.GetOwnerDocument().CreateElement("terms");
  source.AppendChild(copy);
  // ParseTermsElement looks for the id on the "terms" element and makes up a random one when it
  // finds none, which would lose the id the query gave.
  if (copy.HasAttribute("id")) {
    source.SetAttribute("id", copy.GetAttribute("id"));
    copy.RemoveAttribute("id");
  }
  return source;
}

// A "terms" of negatives only gets a "term" that matches any term of the
// type: every term of the type but the listed ones.
void AddAnyTermForNegatives(XmlDom::XmlElement& source) {
  // One positive term is enough to subtract from, so nothing is added then. This also keeps a
  // second call on the same element from adding another.
  if (!source.FindChildElement("term").IsNull()) return;
  const XmlDom::XmlElement negative = source.FindChildElement("not-term");
  if (negative.IsNull()) return;
  XmlDom::XmlElement all = source.GetOwnerDocument().CreateElement("term");
  source.AppendChild(all);
  all.SetAttribute("match", "any");
  // The first "not-term" decides the type for the whole element.
  if (negative.HasAttribute("type")) {
    const XmlDom::XmlString type = negative.GetAttribute("type");
    all.SetAttribute("type", type);
    if (type == "reference") all.SetText(negative.GetText());
  }
}

void ReadAliases(CQuery& query, const XmlDom::XmlElement& queryElement) {
  const XmlDom::XmlElement aliases = queryElement.FindChildElement("aliases");
  for (XmlDom::XmlElement alias = FirstChildElement(aliases); !alias.IsNull(); alias = NextSiblingElement(alias)) {
    if (alias.GetTagName() != "alias") continue;
    const unicode::ustring name = FromUtf8(alias.GetAttribute("name"));
    unicode::ustring target = FromUtf8(alias.GetText());
    // Half-empty aliases are dropped. Of two aliases with the same name the later one replaces the
    // earlier.
    if (name.empty() || target.empty()) continue;
    query.Aliases()[name] = CQueryAlias{GetXmlLang(alias), std::move(target)};
  }
}

// And nodes carry the constraint: an Or root without id gets an And around
// each child that is not one, any other root but an And gets one around it.
std::unique_ptr<CQueryNode> Reshape(CQuery& query, std::unique_ptr<CQueryNode> root) {
  // And nodes hand combinations to the constraint, so a root that is one already needs no change.
  if (root == nullptr || root->Kind() == CQueryNode::kAndNode) return root;
  // An Or root with an id is wrapped whole instead: a constraint finds ids among an And node's
  // children, and splitting the Or up would hide its id.
  if (root->Kind() == CQueryNode::kOrNode && root->GetId(false).empty()) {
    auto* operands = static_cast<CQueryOperatorNode*>(root.get());
    // Counting down keeps the indexes still to be visited valid while children are taken out and
    // wrappers are added.
    for (std::size_t i = operands->ChildCount(); i-- > 0;) {
      if (operands->GetChild(i)->Kind() == CQueryNode::kAndNode) continue;
      auto wrapper = std::make_unique<CQueryAndNode>(&query);
      wrapper->AddChild(operands->RemoveChild(i));
      operands->AddChild(std::move(wrapper));
    }
    return root;
  }
  auto wrapper = std::make_unique<CQueryAndNode>(&query);
  wrapper->AddChild(std::move(root));
  return wrapper;
}

}  // namespace

std::unique_ptr<CQueryNode> CQuery::ParseNode(const XmlDom::XmlElement& element) {
  if (IsCancelled() || element.IsNull()) return nullptr;
  // The counter lives in the query and grows with each nested ParseNode call; the guard takes it
  // back on every way out, including the error returns below.
  const DepthGuard depth(nodeDepth_);
  if (nodeDepth_ > kMaxNodeDepth) {
    Fail(*this, kTooDeepError);
    return nullptr;
  }
  if (!SpendWork(1)) return nullptr;

  const XmlDom::XmlString name = element.GetTagName();
  NodeElement kind = NodeElementOf(name);
  XmlDom::XmlElement source = element;
  switch (kind) {
    case kUnknown:
      Fail(*this, "Unknown element \"" + Printable(name) + "\" in query XML.");
      return nullptr;
    case kNotTermElement:
      if (!InTermsElement(element)) {
        // From here on it is handled as "terms", so the negation becomes a subtraction from all
        // terms of its type.
        source = AsOwnTermsElement(element);
        kind = kTermsElement;
      }
      break;
    default:
      break;
  }

  switch (kind) {
    case kTermElement:
    case kNotTermElement:
      return ParseTermElement(source);
    case kAndElement:
    case kOrElement:
    case kAndNotElement:
      return ParseOperatorElement(source, kind == kOrElement, kind == kAndNotElement);
    case kTermsElement:
      return ParseTermsElement(source);
    default:
      return nullptr;
  }
}

std::unique_ptr<CQueryNode> CQuery::ParseTermElement(const XmlDom::XmlElement& source) {
  CQueryTermRecord record;
  record.Read(source, kCutWords);
  std::string id = record.Id();
  // Every term gets an id, given or numbered, before it is built.
  if (id.empty()) id = "auto_" + std::to_string(NextAutomaticId());
  ResolveNames(record.IndexNames(), "indexes", "index", "topic");
  // A term that matches anything has no words to walk through, so it is expanded once as word 0
  // and never becomes a phrase.
  if (record.AnyMatch()) {
    std::unique_ptr<CQueryNode> alternatives = BuildTermAlternatives(record, 0);
    if (alternatives != nullptr) alternatives->SetId(id);
    return alternatives;
  }
  if (record.WordCount() == 0) {
    WarnZeroTerms();
    // An Or node without children stands for "no match". Null would not do: ParseOperatorElement
    // takes it as the end of reading and would leave out the siblings that follow.
    return std::make_unique<CQueryOrNode>(this);
  }
  auto phrase = std::make_unique<CQueryPhraseNode>(this, record.PhraseGap());
  phrase->SetId(id);
  for (std::size_t word = 0; word < record.WordCount(); ++word) {
    std::unique_ptr<CQueryNode> alternatives = BuildTermAlternatives(record, word);
    if (alternatives == nullptr || IsCancelled()) return nullptr;
    // The id belongs to the phrase as a whole, so the nodes of its single words carry none.
    alternatives->SetId(std::string());
    phrase->AddChild(std::move(alternatives));
  }
  // A phrase of one word is unwrapped: "lamp" yields just its alternatives, which get the id back,
  // while "old lamp" stays a phrase of two children.
  if (phrase->ChildCount() != 1) return phrase;
  std::unique_ptr<CQueryNode> only = phrase->RemoveChild(0);
  only->SetId(id);
  return only;
}

std::unique_ptr<CQueryNode> CQuery::ParseOperatorElement(const XmlDom::XmlElement& source, bool orNode, bool andNot) {
  std::unique_ptr<CQueryOperatorNode> node;
  if (orNode) {
    node = std::make_unique<CQueryOrNode>(this);
  } else {
    node = std::make_unique<CQueryAndNode>(this);
  }
  bool first = true;
  for (XmlDom::XmlElement child = FirstChildElement(source); !child.IsNull(); child = NextSiblingElement(child)) {
    std::unique_ptr<CQueryNode> read = ParseNode(child);
    if (read == nullptr) {
      // An unknown or too deep child fails the whole query; a cancel
      // ends the reading.
      if (HasError()) return nullptr;
      break;
    }
    // "and-not" over A, B and C becomes an And of A, Not B and Not C: the first child is what the
    // others are taken away from.
    if (andNot && !first) {
      auto negation = std::make_unique<CQueryNotNode>(this);
      negation->AddChild(std::move(read));
      read = std::move(negation);
    }
    node->AddChild(std::move(read));
    first = false;
    if (IsCancelled()) break;
  }
  return node;
}

std::unique_ptr<CQueryNode> CQuery::ParseTermsElement(XmlDom::XmlElement& source) {
  // Has to come before the loop, which then picks up the added "term" as a positive one.
  AddAnyTermForNegatives(source);
  CQueryTermSet positive;
  CQueryTermSet negative;
  for (XmlDom::XmlElement child = FirstChildElement(source); !child.IsNull(); child = NextSiblingElement(child)) {
    const XmlDom::XmlString childName = child.GetTagName();
    const bool isTerm = childName == "term";
    if (!isTerm && childName != "not-term") continue;
    CQueryTermRecord record;
    record.Read(child, kCutWords);
    ResolveNames(record.IndexNames(), "indexes", "index", "topic");
    CQueryTermSet& into = isTerm ? positive : negative;
    if (record.AnyMatch()) {
      ExpandTerm(record, 0, into);
    } else if (record.WordCount() == 0) {
      WarnZeroTerms();
    } else {
      // The words of one element are expanded separately into the same set, so here they are
      // alternatives and not a phrase.
      for (std::size_t word = 0; word < record.WordCount() && !IsCancelled(); ++word) ExpandTerm(record, word, into);
    }
    if (IsCancelled()) return nullptr;
  }
  CQueryTermSet remaining;
  // Subtracting whole sets after the loop makes the order of "term" and "not-term" elements
  // irrelevant. If nothing remains, the Or node below has no children.
  SubtractTerms(positive, negative, remaining);

  auto node = std::make_unique<CQueryOrNode>(this);
  if (source.HasAttribute("id")) {
    node->SetId(Printable(source.GetAttribute("id")));
  } else {
    // generatedIds_ remembers the ids made up so far, and the loop draws again until the new one
    // is not among them.
    std::string id = RandomTermsId();
    while (!generatedIds_.insert(id).second) id = RandomTermsId();
    node->SetId(std::move(id));
  }
  for (const CQueryTermEntry& entry : remaining) {
    node->AddChild(BuildTermNode(entry));
    if (IsCancelled()) return nullptr;
  }
  return node;
}

void CQuery::ResolveNames(std::vector<unicode::ustring>& names, const char* container, const char* item,
                          const char* type) {
  // Each name is rewritten in place, by the first step that succeeds: the item with exactly that
  // name, then an item with a matching title or alias, and otherwise the name itself. An alias
  // from the query is replaced by its target before these steps.
  if (names.empty()) return;
  // An alias names its target even where the index lists no names (the
  // imported Bibles list no fields): the target is what the query meant.
  XmlDom::XmlElement items;
  if (!auxiliaryNode_.IsNull() && auxiliaryNode_.GetNodeType() == XmlDom::kElementNode)
    items = XmlDom::XmlElement(auxiliaryNode_).FindChildElement(container);
  if (items.IsNull()) {
    for (unicode::ustring& name : names)
      if (const auto alias = aliases_.find(name); alias != aliases_.end()) name = alias->second.target;
    return;
  }
  const auto fits = [&](const XmlDom::XmlElement& candidate) {
    return candidate.GetTagName() == item && candidate.HasAttribute("name") &&
           (type == nullptr || candidate.GetAttribute("type") == type);
  };

  for (unicode::ustring& name : names) {
    unicode::ustring target = name;
    unicode::ustring language;
    if (const auto alias = aliases_.find(name); alias != aliases_.end()) {
      target = alias->second.target;
      language = alias->second.language;
    }
    // Names are compared as texts, never written into an expression.
    const std::string wanted = UnicodeRangeToUTF8(target.view());
    XmlDom::XmlElement exact;
    // Without a type one attribute lookup is enough; with one, the items are walked, since an item
    // of the right name but another type must not match.
    if (type == nullptr) {
      const auto x = [](const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); };
      exact = items.FindChildElement(x(item), x("name"), x(wanted.c_str()));
    } else {
      for (XmlDom::XmlElement e = FirstChildElement(items); exact.IsNull() && !e.IsNull(); e = NextSiblingElement(e))
        if (fits(e) && e.GetAttribute("name") == wanted.c_str()) exact = e;
    }
    // An exact name wins over any title, and no collator has to be opened for it.
    if (!exact.IsNull()) {
      name = std::move(target);
      continue;
    }

    // Titles and aliases of the items, at primary strength in the language.
    std::optional<ScopedCollator> collator;
    std::optional<unicode::ustring> titled;
    // The first matching item in document order wins; setting `titled` ends this loop as well as
    // the inner one. Primary strength ignores case and accents, so by the default rules "resume"
    // finds an item titled "Résumé".
    for (XmlDom::XmlElement e = FirstChildElement(items); !titled && !e.IsNull(); e = NextSiblingElement(e)) {
      if (!fits(e)) continue;
      for (XmlDom::XmlElement t = FirstChildElement(e); !t.IsNull(); t = NextSiblingElement(t)) {
        if (t.GetTagName() != "title" && t.GetTagName() != "alias") continue;
        // Running out of work leaves this name and the ones after it as they were written.
        if (!SpendWork(1)) return;
        // Opened only when there is a title to compare, and anew for each name, because the
        // language comes from that name's alias and is empty without one.
        if (!collator) collator.emplace(language.c_str(), kCollatorPrimary);
        const unicode::ustring text = FromUtf8(t.GetText());
        if (CompareWithCollator(text.c_str(), static_cast<std::int32_t>(text.size()), target.c_str(),
                                static_cast<std::int32_t>(target.size()), collator->get()) == 0) {
          titled = FromUtf8(e.GetAttribute("name"));
          break;
        }
      }
    }
    name = titled ? std::move(*titled) : std::move(target);
  }
}

std::uint32_t ParseXmlQuery(CQuery& query, const XmlDom::XmlElement& element, const CQueryOptions* options,
                            const XmlDom::XmlNode& auxiliary) {
  // Cleared first, so that an early return below leaves mode 0 and nothing of a previous query's
  // tree, constraint or options.
  query.SetMode(CQuery::kModeNone);
  query.SetRoot(nullptr);
  query.SetConstraint(nullptr);
  query.SetOptions(nullptr);
  if (element.IsNull()) {
    Fail(query, "NULL XML element passed to ParseXmlQuery");
    return CQuery::kModeNone;
  }
  query.SetAuxiliaryNode(auxiliary);
  if (options != nullptr) query.SetOptions(options);

  const XmlDom::XmlString rootName = element.GetTagName();
  XmlDom::XmlElement queryElement;
  if (rootName == "qel-search-query") {
    // Options passed by the caller take precedence over those in the XML. The ones read here have
    // no other owner, so the query adopts them.
    if (options == nullptr && !element.FindChildElement("options").IsNull()) {
      auto read = std::make_unique<CQueryOptions>();
      read->Read(element);
      query.AdoptOptions(std::move(read));
    }
    queryElement = element.FindChildElement("query");
  } else if (rootName == "query") {
    if (options == nullptr)
      Warn("ParseXmlQuery() given a query element (instead of a qel-search-query element). No query options will "
           "be applied.");
    queryElement = element;
  }
  // Reached with null both for an unknown root name and for a "qel-search-query" without a "query"
  // child.
  if (queryElement.IsNull()) {
    Fail(query, "Expected qel-search-query element (or query element), but got " + Printable(rootName) +
                    " instead.");
    return CQuery::kModeNone;
  }

  if (!queryElement.HasAttribute("type")) {
    // A missing type is only a warning: the query is then read as if it had the expected one.
    Warn("Can't parse query XML: type attribute on query element is missing.");
  } else if (queryElement.GetAttribute("type") == "qel-xml") {
    if (LogLevelEnabled(kLogDebug))
      LogMessage(kLogDebug, kQueryDocumentFacility, "Converting \"qel-xml\" query to \"vestamar\" query.");
    ConvertQelXmlQuery(queryElement);
  }
  if (queryElement.HasAttribute("type")) {
    // The type is read again after the conversion, so a converted query has to pass the same check
    // as one written in the expected form.
    if (const XmlDom::XmlString type = queryElement.GetAttribute("type"); type != "vestamar") {
      Fail(query, "Can't parse query XML: expected type attribute to be \"vestamar\" but got \"" + Printable(type) +
                      "\"");
      return CQuery::kModeNone;
    }
  }

  // Worked out here but set only in `finish`, so a failure in between leaves the mode at 0.
  const std::uint32_t mode =
      query.Options() != nullptr && query.Options()->WantsTerms() ? CQuery::kModeTermList : CQuery::kModeResults;
  // Must precede ParseNode, which looks the aliases up while it resolves the index names of terms.
  ReadAliases(query, queryElement);

  std::unique_ptr<CQueryNode> root;
  for (XmlDom::XmlElement child = FirstChildElement(queryElement); !child.IsNull(); child = NextSiblingElement(child)) {
    const XmlDom::XmlString name = child.GetTagName();
    // Aliases are already read and constraints follow later. The first other element becomes the
    // root, and any after it are ignored.
    if (name == "aliases" || name == "constraints") continue;
    root = query.ParseNode(child);
    if (root == nullptr) return CQuery::kModeNone;
    break;
  }
  const auto finish = [&](std::unique_ptr<CQueryNode> tree) -> std::uint32_t {
    // A cancel while the constraint's subtrees were read leaves no tree.
    if (query.IsCancelled()) tree.reset();
    // Errors may also come from the constraint reader, which sets them without stopping; the
    // constraint it returned is then dropped along with the tree.
    if (query.HasError()) {
      query.SetConstraint(nullptr);
      return CQuery::kModeNone;
    }
    query.SetRoot(std::move(tree));
    query.SetMode(mode);
    return mode;
  };
  if (query.IsCancelled()) return finish(nullptr);
  if (root != nullptr) root = CQueryOptimizer(&query).Optimize(std::move(root));
  if (query.IsCancelled()) return finish(nullptr);

  if (const XmlDom::XmlElement constraints = queryElement.FindChildElement("constraints"); !constraints.IsNull()) {
    CQueryConstraintReader reader(
        &query, [&query](const XmlDom::XmlElement& node) { return query.ParseNode(node); },
        [&query](std::vector<unicode::ustring>& names) { query.ResolveNames(names, "fields", "field", nullptr); });
    // Only the first element under "constraints" is read; several constraints have to be joined by
    // an operator such as "and".
    query.SetConstraint(reader.Read(FirstChildElement(constraints)));
    // Done after optimizing, so the And nodes are put around the final shape of the tree.
    root = Reshape(query, std::move(root));
  }
  return finish(std::move(root));
}

}  // namespace SearchUtil
