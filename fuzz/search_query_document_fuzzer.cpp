// The basic search's query document from what users type and what resource
// files name: bytes "search text NUL ID NUL ID NUL ID" through the builder the
// search dialog and the search gadget share. Either no search starts (a null
// document) or the document is well-formed, names each ID once in its range
// as the range parser reads it (an ID a document cannot hold left out), and
// is a query of results the engine's reader accepts over the builder's toy
// index.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "search/range/search_range_parser.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchui/dialogs/morph_query.h"
#include "searchui/query_document_builder.h"

namespace {

// Reads "John 3" as a Bible reference, anything else as no reference.
class FakeDataTypes : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input, const std::string&) override {
    if (dataType == "bible" && input == "John 3") return {"bible.64.3", 100};
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string& alias, const std::string&) override {
    return alias == "bible" ? "bible" : "";
  }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
};

struct Toy {
  Toy()
      : index(vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ReadCorpusFile(VESTAMAR_TOY_CORPUS),
                                            vestamar::ixbuild::BuildOptions())),
        registered(dataTypes) {}
  vestamar::ixbuild::testing::OpenedIndex index;
  FakeDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered;
};

Toy& TheToy() {
  static Toy toy;
  return toy;
}

[[noreturn]] void Fail(const char* what, const std::string& document) {
  std::fprintf(stderr, "%s: %s\n", what, document.c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_query_document)(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  Toy& toy = TheToy();
  if (!toy.index.opened) __builtin_trap();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  while (parts.size() < 4) {
    const std::size_t end = rest.find('\0');
    parts.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  const std::vector<std::string> ids(parts.begin() + 1, parts.end());

  const XmlDom::XmlElement root = searchui::BuildBasicSearchQuery(parts[0], ids);
  if (root.IsNull()) return 0;
  const XmlDom::XmlString xml = root.GetXml();
  if (xml.IsNull()) __builtin_trap();
  std::string text(xml.chars());
  const std::string kept = text;
  const XmlDom::XmlDocument reread = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
  if (reread.IsNull()) Fail("Not XML", kept);

  KardoRes::CSearchRangeParserImpl range;
  range.ParseRange(reread.GetDocumentElement());
  // The range names exactly the IDs given that a document can hold, each as
  // written; the others are left out.
  std::set<std::string> named;
  for (const std::string& id : ids)
    if (!id.empty() && searchui::IsResourceIdADocumentHolds(id)) named.insert(id);
  std::set<std::string> read;
  for (const KardoRes::RangeEntry& entry : range.Resources()) {
    std::string id = UnicodeRangeToUTF8(entry.identifier.view());
    if (!id.empty()) read.insert(std::move(id));
  }
  if (read != named) Fail("Range lost or gained", kept);

  SearchUtil::CQuery query(&toy.index.manager);
  const std::uint32_t mode = SearchUtil::ParseXmlQuery(query, reread.GetDocumentElement(), nullptr, XmlDom::XmlNode());
  if (mode == SearchUtil::CQuery::kModeResults) return 0;
  // A query too costly for the engine's work budget is refused by measure,
  // not by form.
  if (mode == SearchUtil::CQuery::kModeNone && query.ErrorText() == SearchUtil::CQuery::kBudgetSpentError) return 0;
  std::fprintf(stderr, "The engine read the document as mode %u: %s\n", mode, query.ErrorText().c_str());
  Fail("Unreadable query", kept);
}
