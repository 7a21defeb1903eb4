// Reads arbitrary bytes as a search query document over the builder's toy
// index with its auxiliary node: parsed (the "qel-xml" form converted),
// optimized, given its constraint, and walked to its end, documents or
// terms. Nothing may crash, and no walk may run past the query's budget.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchindex/query/query_node.h"

namespace {

constexpr char kMetadata[] =
    "<metadata><indexes><index name='topics' type='topic'><title xml:lang='en'>Subjects</title>"
    "<alias>Themes</alias></index><index name='persons' type='topic'><title>People</title></index></indexes>"
    "<fields><field name='title'><title>Headings</title></field><field name='jesus'><title>Dominical</title>"
    "<alias>Red letters</alias></field></fields></metadata>";

struct ToyIndex {
  ToyIndex()
      : index(vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ReadCorpusFile(VESTAMAR_TOY_CORPUS),
                                            vestamar::ixbuild::BuildOptions())) {
    std::string text = kMetadata;
    metadata = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
  }
  vestamar::ixbuild::testing::OpenedIndex index;
  XmlDom::XmlDocument metadata;
};

ToyIndex& Toy() {
  static ToyIndex toy;
  return toy;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(query_document)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  ToyIndex& toy = Toy();
  if (!toy.index.opened) __builtin_trap();
  std::vector<char> xml(data, data + size);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  if (document.IsNull()) return 0;

  SearchUtil::CQuery query(&toy.index.manager);
  query.SizeWorkBudget(size);
  const std::uint64_t budget = query.WorkLeft();
  const std::uint32_t mode =
      SearchUtil::ParseXmlQuery(query, document.GetDocumentElement(), nullptr, toy.metadata.GetDocumentElement());
  if (mode > SearchUtil::CQuery::kModeTermList || mode != query.GetMode()) __builtin_trap();
  if (mode == SearchUtil::CQuery::kModeNone && (query.Root() != nullptr || !query.HasError())) __builtin_trap();
  SearchUtil::CQueryNode* root = query.Root();
  if (root == nullptr) return 0;

  // Every step of a walk spends work or ends it: more steps than the
  // budget means a walk that does not stop.
  std::uint64_t steps = 0;
  if (mode == SearchUtil::CQuery::kModeTermList) {
    std::uint32_t type = 0;
    while (root->NextTerm(type) != nullptr)
      if (++steps > budget) __builtin_trap();
  } else {
    std::uint32_t last = 0;
    bool first = true;
    while (root->CurrentDocument() != SearchUtil::kNoQueryDocument) {
      const SearchUtil::CQueryResult& result = root->NextResult();
      if (!first && result.document != SearchUtil::kNoQueryDocument && result.document < last) __builtin_trap();
      if (result.document != SearchUtil::kNoQueryDocument) last = result.document;
      first = false;
      if (++steps > budget) __builtin_trap();
    }
  }
  return 0;
}
