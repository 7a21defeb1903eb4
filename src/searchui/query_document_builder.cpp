/*
 * Turns typed search text and a list of resource IDs into one XML query document. The text is
 * translated into query markup, which is joined as a string with the escaped original text, the
 * document level and the target range, and the whole is then parsed. Term text is cleaned and
 * terms are restricted to a field on the parsed tree, so these changes touch the query element
 * only and the original text stays as typed. Empty text, a failed translation or parse, and a term
 * without an id to restrict all give a null element.
 */
#include "searchui/query_document_builder.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "core/datatypes/data_type_reference.h"
#include "core/log/log.h"
#include "core/script/script_xml.h"
#include "searchui/dialogs/morph_query.h"
#include "searchui/query/advanced_query_parser.h"

namespace searchui {
namespace {

constexpr char kQueryDocumentBuilderFacility[] = "SearchDialog";

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

bool LessIgnoringCase(const std::string& left, const std::string& right) {
  // The cast matters for bytes above 127: as a negative char they would be undefined input for
  // tolower.
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const auto mismatch = std::mismatch(left.begin(), left.end(), right.begin(), right.end(),
                                      [&](char a, char b) { return lower(a) == lower(b); });
  // Both strings still have a character at the first difference here. Otherwise one is a prefix of
  // the other but for case and the shorter sorts first, so "VM:KJV" comes before "vm:kjv2".
  if (mismatch.first != left.end() && mismatch.second != right.end())
    return lower(*mismatch.first) < lower(*mismatch.second);
  if (left.size() != right.size()) return left.size() < right.size();
  return left < right;  // equal but for case: a fixed order all the same
}

// The searcher reads colons as field separators and a trailing "?" as a
// wildcard, and the index holds no underscores; term text is cleaned of them.
std::string CleanedTermText(std::string text) {
  std::replace(text.begin(), text.end(), ':', ' ');
  // The size check keeps a term that is only "?". With all three steps "a:b_c?" becomes "a bc ",
  // its last blank standing where the question mark was.
  if (text.size() > 1 && text.back() == '?') text.back() = ' ';
  if (text != "_") std::erase(text, '_');
  return text;
}

// Changes the tree in place at every depth. Each text node is cleaned by itself, so a "?" counts
// as trailing when it ends its node, even if the element has more text after it.
void CleanTextContent(const XmlDom::XmlNode& node) {
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    const int type = child.GetNodeType();
    if (type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE) {
      const XmlDom::XmlString value = child.GetNodeValue();
      if (value.IsNull()) continue;
      const std::string original(value.chars());
      const std::string cleaned = CleanedTermText(original);
      if (cleaned != original) child.SetNodeValue(X(cleaned.c_str()));
    } else if (type == XML_ELEMENT_NODE) {
      CleanTextContent(child);
    }
  }
}

// Every term that stands alone (not grouped, not inside a constraint) gets a
// "field" constraint, joined with the translation's first constraint under
// one "and", so the translation's own constraints still hold.
bool RestrictTermsToField(XmlDom::XmlElement query, const std::string& field) {
  // A group takes one restriction through the id of its "terms" element; the single terms inside
  // it take none.
  const XmlDom::XmlNodeList terms = query.SelectNodes(
      X(".//terms[not(ancestor::constraints)] | .//term[not(ancestor::terms) and not(ancestor::constraints)] | "
        ".//not-term[not(ancestor::terms) and not(ancestor::constraints)]"));
  // All ids are gathered before the tree is changed, so a missing id leaves the query as it was.
  std::vector<std::string> ids;
  for (unsigned i = 0; i < terms.GetLength(); ++i) {
    const XmlDom::XmlString id = XmlDom::XmlElement(terms.GetItem(i)).GetAttribute(X("id"));
    if (id.IsNull() || *id.chars() == '\0') {
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, kQueryDocumentBuilderFacility, "A search term has no id to restrict it to the field %s",
                   field.c_str());
      return false;
    }
    ids.emplace_back(id.chars());
  }
  XmlDom::XmlDocument document = query.GetOwnerDocument();
  XmlDom::XmlElement constraints = query.FindChildElement(X("constraints"));
  if (constraints.IsNull()) {
    constraints = document.CreateElement(X("constraints"));
    query.AppendChild(constraints);
  }
  // Appending a node that is already in the tree moves it, so the old constraint leaves its place
  // before the new "and" goes in. With one old constraint and two terms, the new "and" ends up
  // with three children: the old constraint and two "field" elements.
  XmlDom::XmlElement both = document.CreateElement(X("and"));
  if (const XmlDom::XmlNode first = constraints.GetFirstChild(); !first.IsNull()) both.AppendChild(first);
  constraints.AppendChild(both);
  for (const std::string& id : ids) {
    XmlDom::XmlElement restriction = document.CreateElement(X("field"));
    restriction.SetAttribute(X("term"), X(id.c_str()));
    restriction.SetAttribute(X("name"), X(field.c_str()));
    both.AppendChild(restriction);
  }
  return true;
}

}  // namespace

std::string BibleBooksRange(int from, int to) {
  DataTypeReference range = DataTypeReference::Named("bible", "");
  range.start = {DataTypeReferenceValue::FromNumber(from)};
  range.end = {DataTypeReferenceValue::FromNumber(to)};
  return range.Format();
}

// BuildSearchQuery compares a range with this one as text, so only this exact spelling counts as
// the whole Bible there.
std::string WholeBibleRange() { return BibleBooksRange(1, 87); }

XmlDom::XmlElement BuildBasicSearchQuery(std::string_view searchText, std::vector<std::string> resourceIDs) {
  return BuildSearchQuery(searchText, std::move(resourceIDs), {});
}

XmlDom::XmlElement BuildSearchQuery(std::string_view searchText, std::vector<std::string> resourceIDs,
                                    const SearchQueryOptions& options) {
  if (searchText.empty()) return {};
  const std::string queryXml = TranslateAdvancedQueryText(searchText, "en");
  if (queryXml.empty()) return {};

  // Sorting makes the document independent of the order the IDs were given in.
  std::sort(resourceIDs.begin(), resourceIDs.end(), LessIgnoringCase);
  std::string resources;
  // The set holds views into resourceIDs, so the list must not change while the loop runs. It
  // compares exactly: "VM:KJV" given twice is written once, but "vm:kjv" beside it is kept.
  std::set<std::string_view> named;
  for (const std::string& resourceID : resourceIDs) {
    if (named.insert(resourceID).second) resources += MorphQueryBuilder::createSearchRangeFromResourceID(resourceID);
  }
  std::string range = "<range>" + resources + "</range>";
  // applyRangeToResult takes effect only in this branch; for an empty or whole Bible range it is
  // ignored.
  if (!options.bibleRange.empty() && options.bibleRange != WholeBibleRange()) {
    range = std::string("<range") + (options.applyRangeToResult ? " apply-to=\"result\"" : "") + "><reference ref=\"" +
            PrepareTextForXml(options.bibleRange) + "\">" + resources + "</reference></range>";
  }

  // Plain text is escaped here, while queryXml and range are already markup and must go in as they
  // are. The query has to follow the options directly, because it is found below as their next
  // sibling.
  const std::string text = "<qel-search-query><original-query>" + PrepareTextForXml(searchText) +
                           "</original-query><options><document-level name=\"" +
                           PrepareTextForXml(options.documentLevel) + "\"/></options>" + queryXml + range +
                           "</qel-search-query>";
  VXmlDocument document;
  if (!document.loadXml(text)) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kQueryDocumentBuilderFacility, "Invalid search query: %s", text.c_str());
    return {};
  }
  const XmlDom::XmlElement root = document.documentElement();
  // The translation is the one element between the options and the range.
  const XmlDom::XmlNode query = root.FindChildElement("options").GetNextSibling();
  // If the translation contributed no element, the next sibling is the range, which must be
  // neither cleaned nor restricted.
  const bool hasQuery = !query.IsNull() && XmlDom::XmlElement(query).GetTagName() != "range";
  if (hasQuery && options.cleanTermText) CleanTextContent(query);
  if (hasQuery && !options.termField.empty() && !RestrictTermsToField(XmlDom::XmlElement(query), options.termField))
    return {};

  // The check also saves serialising the document when debug logging is off. The heading in the
  // log depends on termField alone.
  if (LogLevelEnabled(kLogDebug)) {
    const XmlDom::XmlString xml = root.GetXml();
    LogMessage(kLogDebug, kQueryDocumentBuilderFacility, "%s issuing query: %s",
               options.termField.empty() ? "Basic Search" : "Bible Search", xml.IsNull() ? "" : xml.chars());
  }
  return root;
}

}  // namespace searchui
