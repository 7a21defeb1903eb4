// The morphological search's queries from what users type: the search text
// with morphology items, the range text and the word-list prefix, through
// the item expansion, the full search query and the word-list query, over a
// fake morphology service and data type manager. The first byte chooses the
// target entry, the result format, the current data type and the word-list
// field; the rest is "text NUL range NUL prefix". Nothing may crash or run
// away, every full query must be XML the range parser reads and, like every
// word-list query, a query the engine's reader accepts over the builder's
// toy index.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "search/range/search_range_parser.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchui/dialogs/morph_query.h"

namespace {

class FakeMorphUtil : public bridge::MorphUtil {
 public:
  std::vector<std::string> getDataTypes(const std::string&) override { return {"hvr-morph+el", "hvr-morph+he"}; }
  std::string getLanguageForDataType(const std::string& dataType) override {
    return dataType == "hvr-morph+el" ? "el" : dataType == "hvr-morph+he" ? "he" : "";
  }
  std::vector<std::string> getResourcesOfDataType(const std::string& dataType) override {
    if (dataType == "hvr-morph+el") return {"VM:GNT", "VM:NOTES", "VM:A:B"};
    return {"VM:WLC"};
  }
  bool isMorphBibleResource(const std::string& resourceID) override { return resourceID != "VM:NOTES"; }
};

// Reads a few Bible references and morphology codes, and homographs through
// the alias "hg".
class MorphDataTypes : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input, const std::string&) override {
    if (dataType == "bible" && input == "Matt") return {"bible.61", 100};
    if (dataType == "bible" && input == "Gen") return {"bible.1", 100};
    if (dataType == "bible" && input == "John 3") return {"bible.64.3", 100};
    if ((dataType == "hvr-morph+el" || dataType == "hvr-morph+he") && (input == "Nnms" || input == "V-PAI-3S"))
      return {dataType + "." + input, 100};
    if (dataType == "homograph" && (input == "1" || input == "2")) return {dataType + "." + input, 100};
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string& alias, const std::string&) override {
    return alias == "hg" ? "homograph" : "";
  }
  bool hasDataType(const std::string& name) override {
    return name == "bible" || name == "hvr-morph+el" || name == "hvr-morph+he" || name == "homograph";
  }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
};

struct MorphToy {
  MorphToy()
      : index(vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ReadCorpusFile(VESTAMAR_TOY_CORPUS),
                                            vestamar::ixbuild::BuildOptions())),
        registered(dataTypes) {}
  vestamar::ixbuild::testing::OpenedIndex index;
  FakeMorphUtil morphUtil;
  MorphDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered;
};

MorphToy& TheMorphToy() {
  static MorphToy toy;
  return toy;
}

void ExpectEngineReads(MorphToy& toy, const XmlDom::XmlElement& root, std::uint32_t mode, const std::string& what) {
  SearchUtil::CQuery query(&toy.index.manager);
  const std::uint32_t read = SearchUtil::ParseXmlQuery(query, root, nullptr, XmlDom::XmlNode());
  if (read == mode) return;
  // A query too costly for the engine's work budget is refused by measure,
  // not by form.
  if (read == SearchUtil::CQuery::kModeNone && query.ErrorText() == SearchUtil::CQuery::kBudgetSpentError) return;
  std::fprintf(stderr, "The engine read %s as mode %u: %s\n", what.c_str(), read, query.ErrorText().c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(morph_query)(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  MorphToy& toy = TheMorphToy();
  if (!toy.index.opened) __builtin_trap();
  const std::uint8_t choice = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string parts[3];
  for (std::string& part : parts) {
    const std::size_t end = rest.find('\0');
    part = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  searchui::MorphSearchState state;
  state.searchText = parts[0];
  state.searchRangeText = parts[1];
  state.availableMorphologies = {"hvr-morph+el", "hvr-morph+he"};
  state.availableResources = {"VM:GNT", "VM:NOTES", "VM:A:B"};
  // -1 (nothing), the data types, the separator, the resources, one past.
  state.selectedTargetIndex = static_cast<int>(choice % 8) - 1;
  state.selectedTarget =
      state.selectedTargetIndex >= 3 && state.selectedTargetIndex <= 5
          ? "RES:" + state.availableResources[static_cast<std::size_t>(state.selectedTargetIndex - 3)]
          : "ALL:hvr-morph+el";
  state.searchFormatRow = (choice >> 3) & 1;
  state.currentMorphDataType = (choice & 0x10) ? "hvr-morph+he" : (choice & 0x20) ? "unlisted" : "hvr-morph+el";
  const searchui::MorphQueryBuilder builder(state, {toy.morphUtil, toy.dataTypes});

  (void)builder.getQuery();
  std::string full = builder.createFullQuery();
  if (!full.empty()) {
    const std::string kept = full;
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(full.data(), static_cast<int>(full.size()), 0);
    if (document.IsNull()) {
      std::fprintf(stderr, "Not XML: %s\n", kept.c_str());
      __builtin_trap();
    }
    KardoRes::CSearchRangeParserImpl range;
    range.ParseRange(document.GetDocumentElement());
    ExpectEngineReads(toy, document.GetDocumentElement(), SearchUtil::CQuery::kModeResults, kept);
  }

  const char* field = (choice & 0x40) ? "lemma" : (choice & 0x80) ? "" : "bible";
  const XmlDom::XmlElement words =
      builder.createSearchQueryFromTerm(parts[2], field, builder.getActiveResourceFilter());
  if (words.IsNull()) {
    std::fprintf(stderr, "The word-list query for \"%s\" is not XML\n", parts[2].c_str());
    __builtin_trap();
  }
  ExpectEngineReads(toy, words, SearchUtil::CQuery::kModeTermList, "the word-list query for " + parts[2]);
  return 0;
}
