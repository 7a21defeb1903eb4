#include "searchui/query_document_builder.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>

#include "core/log/log.h"
#include "core/script/script_xml.h"
#include "searchui/dialogs/morph_query.h"
#include "searchui/query/advanced_query_parser.h"

namespace searchui {
namespace {

constexpr char kFacility[] = "SearchDialog";

bool LessIgnoringCase(const std::string& left, const std::string& right) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const auto mismatch = std::mismatch(left.begin(), left.end(), right.begin(), right.end(),
                                      [&](char a, char b) { return lower(a) == lower(b); });
  if (mismatch.first != left.end() && mismatch.second != right.end())
    return lower(*mismatch.first) < lower(*mismatch.second);
  if (left.size() != right.size()) return left.size() < right.size();
  return left < right;  // equal but for case: a fixed order all the same
}

// The searcher reads colons as field separators and a trailing "?" as a
// wildcard, and the index holds no underscores; term text is cleaned of them.
std::string CleanedTermText(std::string text) {
  std::replace(text.begin(), text.end(), ':', ' ');
  if (text.size() > 1 && text.back() == '?') text.back() = ' ';
  if (text != "_") std::erase(text, '_');
  return text;
}

void CleanTextContent(const XmlDom::XmlNode& node) {
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    const int type = child.GetNodeType();
    if (type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE) {
      const XmlDom::XmlString value = child.GetNodeValue();
      if (value.IsNull()) continue;
      const std::string original(value.chars());
      const std::string cleaned = CleanedTermText(original);
      if (cleaned != original) child.SetNodeValue(reinterpret_cast<const XmlDom::XChar*>(cleaned.c_str()));
    } else if (type == XML_ELEMENT_NODE) {
      CleanTextContent(child);
    }
  }
}

}  // namespace

XmlDom::XmlElement BuildBasicSearchQuery(std::string_view searchText, std::vector<std::string> resourceIDs) {
  if (searchText.empty()) return {};
  const std::string queryXml = TranslateAdvancedQueryText(searchText, "en");
  if (queryXml.empty()) return {};

  std::sort(resourceIDs.begin(), resourceIDs.end(), LessIgnoringCase);
  std::string resources;
  for (const std::string& resourceID : resourceIDs)
    resources += MorphQueryBuilder::createSearchRangeFromResourceID(resourceID);

  const std::string text = "<qel-search-query><original-query>" + PrepareTextForXml(searchText) +
                           "</original-query><options><document-level name=\"section\"/></options>" + queryXml +
                           "<range>" + resources + "</range></qel-search-query>";
  VXmlDocument document;
  if (!document.loadXml(text)) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "Invalid search query: %s", text.c_str());
    return {};
  }
  const XmlDom::XmlElement root = document.documentElement();
  // The translation is the one element between the options and the range.
  const XmlDom::XmlNode query = root.FindChildElement("options").GetNextSibling();
  if (!query.IsNull() && XmlDom::XmlElement(query).GetTagName() != "range") CleanTextContent(query);

  if (LogLevelEnabled(kLogDebug)) {
    const XmlDom::XmlString xml = root.GetXml();
    LogMessage(kLogDebug, kFacility, "Basic Search issuing query: %s", xml.IsNull() ? "" : xml.chars());
  }
  return root;
}

}  // namespace searchui
