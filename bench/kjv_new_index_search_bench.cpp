// The new-index search over the whole KJV resource (stock variant, opened by
// path once; skipped without the packages), per query: a common word, a
// rare word and a Strong's number, at the verse level, each to its
// finished result collection.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "refs/names/bible_name_map.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_indexes.h"
#include "search/newindex/kardo_new_index_search.h"
#include "search/results/resource_results.h"
#include "search/state/kardo_search_resource.h"
#include "search/state/kardo_search_state.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/stand_in_driver.h"

namespace {
namespace new_index_bench {

using namespace vestamar;

// The resource written to a folder of its own and opened by path, with its
// search state. The open resource keeps its file mapped, so the folder goes
// at once.
struct OpenKjv {
  // Expects the export to exist, so callers check SkippedWithoutKjv first. The file has to be
  // written before OpenByPath, and the folder may go only after it.
  OpenKjv()
      : folder(std::filesystem::temp_directory_path() / ("vestamar-new-index-bench-" + std::to_string(::getpid()))),
        parent((folder / "caches").string()) {
    const std::filesystem::path file = folder / "kjv.qelres";
    vestamar::test::writeFile(file, kjvimport::MakeKjvResource(kjvimport::ReadKjvVerses(kjv_bench::KjvOsis()),
                                                               kjvimport::ResourceVariant::kStock));
    refs::LoadBibleReferenceData();
    resource.SetParent(&parent);
    const std::string path = file.string();
    // OpenByPath gives 0 on success, and only then are the indexes counted. At least one is
    // required because the block below takes index 0.
    opened = resource.OpenByPath(unicode::ustring(UTF8ToUString(path.data(), path.size())).c_str()) == 0 &&
             resource.stockIndexes().GetIndexCount() > 0;
    if (opened) {
      ResUtil::CStockIndex& index = *resource.stockIndexes().GetIndex(0);
      index.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
      // Done while the fixture is built, so the timed rounds do not pay for this loading.
      ixbuild::testing::LoadEverySubIndex(index);
    }
    // With an error code, a failed removal does not throw; a leftover temporary folder does not
    // stop the benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // This passes the address of a member, as SetParent does above, so the object has to stay
    // where it was built.
    state.SetResource(&searched);
    state.SetIdentifier(u"VM:KJV-STRONGS");
  }

  // The order of the members matters: the initialiser of parent reads folder, and searched is
  // bound to resource, so each comes after what it uses.
  std::filesystem::path folder;
  vestamar::test::StandInDriver parent;
  vestamar::test::DataTypeManagerDouble dataTypes;
  KardoRes::CKardoResource resource;
  KardoRes::CKardoSearchResource searched{resource};
  KardoRes::CKardoSearchState state;
  bool opened = false;
};

void BM_KjvNewIndexSearch(benchmark::State& state, const char* node) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  // Built on the first call that passes the skip check, before the timed loop, and never deleted.
  // A failed opening is kept too, so the later queries are skipped without another try.
  static OpenKjv* kjv = new OpenKjv;  // once for the program
  if (!kjv->opened) {
    state.SkipWithError("the KJV resource did not open");
    return;
  }
  std::string xml =
      std::string("<qel-search-query><options><document-level name=\"verse\"/></options><query type=\"vestamar\">") +
      node + "</query></qel-search-query>";
  // Parsed once outside the loop, so the time covers the search but not the reading of the query;
  // document stays alive while root is used.
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement root = document.GetDocumentElement();
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  for (auto _ : state) {
    // A new search each round, since TakeResults hands its results away. Making it and destroying
    // it and its results count in the time.
    KardoRes::CKardoNewIndexSearch search;
    search.SetSearchState(&kjv->state);
    if (!search.Search(&root, nullptr)) {
      state.SkipWithError("the search failed");
      return;
    }
    const std::unique_ptr<KardoRes::ResourceResults> found = search.TakeResults();
    // Overwritten, not added up, so the counters tell the results and hits of one search however
    // many rounds ran.
    results = found->GetResultCount();
    hits = found->GetHitCount();
  }
  state.counters["results"] = static_cast<double>(results);
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK_CAPTURE(BM_KjvNewIndexSearch, common_word_the, "<term match=\"full\">the</term>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvNewIndexSearch, rare_word_wept, "<term match=\"full\">wept</term>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvNewIndexSearch, strongs_h430, "<term type=\"reference\">strongs+h.430</term>")
    ->Unit(benchmark::kMillisecond);

}  // namespace new_index_bench
}  // namespace
