// Reads arbitrary bytes as XML and every element of the document (up to a
// bound) as a query term, in the cutting mode the first byte picks, and as
// query options: odd content, spans, expressions and scripts must never
// crash the reader or make a word that is empty. The root is also read as a
// query of a search over resources: its range, options and term lists.
#include <cstdint>
#include <vector>

#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "search/options/resource_search_options.h"
#include "search/range/search_range_parser.h"
#include "searchindex/query/query_options.h"
#include "searchindex/query/query_term_record.h"

namespace {

constexpr std::size_t kMaxElements = 64;

void CollectElements(const XmlDom::XmlNode& root, std::vector<XmlDom::XmlElement>& elements) {
  std::vector<XmlDom::XmlNode> pending{root};
  while (!pending.empty() && elements.size() < kMaxElements) {
    XmlDom::XmlNode node = pending.back();
    pending.pop_back();
    if (node.GetNodeType() != 1) continue;
    elements.emplace_back(node);
    for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
      pending.push_back(child);
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(query_term)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const int mode = data[0] % 3;
  std::vector<char> xml(data + 1, data + size);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  if (document.IsNull()) return 0;
  std::vector<XmlDom::XmlElement> elements;
  CollectElements(document.GetDocumentElement(), elements);
  for (const XmlDom::XmlElement& element : elements) {
    SearchUtil::CQueryTermRecord record;
    record.Read(element, mode);
    for (const SearchUtil::CQueryTermWord& word : record.Words()) {
      if (word.text.empty() || word.matchKind > SearchUtil::kMatchNone) __builtin_trap();
    }
    if (record.PhraseGap() < -1 || record.PhraseGap() > 1) __builtin_trap();
    SearchUtil::CQueryOptions options;
    options.Read(element);
    if (options.minimumScore < 0 || options.maximumScore > 10000) __builtin_trap();
  }

  const XmlDom::XmlElement root = document.GetDocumentElement();
  KardoRes::CSearchRangeParserImpl range;
  range.ParseRange(root);
  if (range.Resources().size() > range.MentionCount()) __builtin_trap();
  for (const KardoRes::RangeEntry& entry : range.Resources()) {
    if (entry.identifier.empty() ||
        entry.referenceLists.size() > range.MentionCount() * KardoRes::CSearchRangeParserImpl::kMaxDepth)
      __builtin_trap();
  }
  KardoRes::ResourceSearchOptions resourceOptions;
  resourceOptions.Read(root);
  KardoRes::QueryTermLists terms;
  terms.Collect(root);
  for (const auto* list : {&terms.textTerms, &terms.topicTerms}) {
    for (const KardoRes::QueryListTerm& term : *list) {
      if (term.text.empty()) __builtin_trap();
    }
  }
  return 0;
}
