// Translates what a user types or a page builds into a query document, and
// has the engine read it over the builder's toy index. The first byte
// chooses: even, the rest is query text (UTF-8) through
// TranslateAdvancedQueryText; odd, the rest is a parse tree in the byte form
// of query_tree_bytes.h, as pages hand their own trees in. Both translate
// through a fake data type manager. Nothing may crash, and every non-empty
// translation must be a query the engine's reader accepts.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_string.h"
#include "entry_points.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "query_tree_bytes.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchui/query/advanced_query_parser.h"

namespace {

// Knows "bible" (alias "Bible") and "strongs+h" (alias "hg"), and reads two
// references.
class TranslationDataTypes : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input, const std::string&) override {
    if (dataType == "bible" && input == "Gen 1:1") return {"bible.1.1.1", 100};
    if (dataType == "strongs+h" && input == "7225") return {"strongs+h.7225", 100};
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string& alias, const std::string&) override {
    if (alias == "Bible" || alias == "bible") return "bible";
    if (alias == "hg") return "strongs+h";
    return {};
  }
  bool hasDataType(const std::string& name) override { return name == "bible" || name == "strongs+h"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
};

struct TranslationToy {
  TranslationToy()
      : index(vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ReadCorpusFile(VESTAMAR_TOY_CORPUS),
                                            vestamar::ixbuild::BuildOptions())),
        registered(dataTypes) {}
  vestamar::ixbuild::testing::OpenedIndex index;
  TranslationDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered;
};

TranslationToy& TheTranslationToy() {
  static TranslationToy toy;
  return toy;
}

void ExpectEngineReadsTranslation(TranslationToy& toy, const std::string& translated) {
  if (translated.empty()) return;
  std::string bytes = "<qel-search-query>" + translated + "</qel-search-query>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (document.IsNull()) __builtin_trap();
  SearchUtil::CQuery query(&toy.index.manager);
  const std::uint32_t mode =
      SearchUtil::ParseXmlQuery(query, document.GetDocumentElement(), nullptr, XmlDom::XmlNode());
  if (mode != SearchUtil::CQuery::kModeNone) return;
  // A query too costly for the engine's work budget is refused by measure,
  // not by form; every other refusal is the translation's fault.
  if (query.ErrorText() == SearchUtil::CQuery::kBudgetSpentError) return;
  std::fprintf(stderr, "The engine refused %s: %s\n", translated.c_str(), query.ErrorText().c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(advanced_query_translation)(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  TranslationToy& toy = TheTranslationToy();
  if (!toy.index.opened) __builtin_trap();
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::string translated;
  if (data[0] % 2 == 0) {
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    translated = searchui::TranslateAdvancedQueryText(text, "en");
  } else {
    XmlDom::XmlDocument tree = XmlDom::XmlDocument::CreateNew();
    if (tree.IsNull()) return 0;
    const XmlDom::XmlElement root = BuildQueryTree(rest, tree);
    // As pages hand their trees in: the translation catches and logs.
    XmlDom::XmlDocument document;
    const XmlDom::XmlElement query = searchui::CQelAdvancedQueryParser().Translate(root, "en", document);
    if (!query.IsNull()) {
      const XmlDom::XmlString xml = query.GetXml();
      if (!xml.IsNull()) translated = xml.chars();
    }
  }
  ExpectEngineReadsTranslation(toy, translated);
  return 0;
}
