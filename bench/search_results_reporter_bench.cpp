// The results reporter over 25 000 results of two resources, each result
// with a stored title and three hits: filling a results document (per
// resource and merged) and GetResultData windows of 100 results.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace {

constexpr std::uint32_t kResultsPerResource = 12500;

struct ReporterBenchResults {
  ReporterBenchResults() {
    for (const char16_t* identifier : {u"res.alpha", u"res.beta"}) {
      auto record = std::make_unique<KardoRes::ResourceResults>(identifier);
      for (std::uint32_t n = 0; n < kResultsPerResource; ++n) {
        KardoRes::SearchResult& result = record->GetResult(n / 8, (n % 8) * 100);
        result.score = static_cast<std::uint16_t>((n * 37) % 10000);
        result.title = u"Chapter & verse of the result";
        result.language = u"en";
        for (std::uint32_t h = 0; h < 3; ++h) result.AddHit(n / 8, (n % 8) * 100 + h * 10, 4, std::to_string(h));
      }
      record->Finish();
      results.Add(std::move(record));
    }
  }
  KardoRes::SearchResults results;
  KardoRes::TermListResults terms;
};

ReporterBenchResults& Fixture() {
  static ReporterBenchResults fixture;
  return fixture;
}

void FillDocument(benchmark::State& state, const std::string& request) {
  ReporterBenchResults& fixture = Fixture();
  for (auto _ : state) {
    std::string text = "<qel-search-results>" + request + "</qel-search-results>";
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
    XmlDom::XmlElement root = document.GetDocumentElement();
    KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, false);
    benchmark::DoNotOptimize(reporter.FillRequest(XmlDom::XmlElement(root.GetFirstChild())));
  }
  state.SetItemsProcessed(state.iterations() * 2 * kResultsPerResource);
}

void BM_ReporterFillPerResource(benchmark::State& state) {
  FillDocument(state,
               "<results resource=\"\" count=\"\" hit-count=\"\"><result index=\"\" score=\"\" article=\"\"><title/>"
               "<hits hit-count=\"\"><hit index=\"\" pos=\"\" term-id=\"\"/></hits></result></results>");
}
BENCHMARK(BM_ReporterFillPerResource)->Unit(benchmark::kMillisecond);

void BM_ReporterFillMerged(benchmark::State& state) {
  FillDocument(state,
               "<results count=\"\"><result driver=\"KardoRes.KardoResourceDriver\" driver-index=\"\" rank=\"\" "
               "article=\"\"><title/><hits><hit pos=\"\"/></hits></result></results>");
}
BENCHMARK(BM_ReporterFillMerged)->Unit(benchmark::kMillisecond);

void BM_ReporterResultDataWindow(benchmark::State& state) {
  ReporterBenchResults& fixture = Fixture();
  const std::vector<const char16_t*> names = {u"article", u"score", u"title", u"hits", u"term-ids"};
  std::vector<char16_t*> values(names.size() * 100, nullptr);
  std::uint32_t first = 0;
  for (auto _ : state) {
    KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, false);
    reporter.GetResultData(u"res.beta", static_cast<std::uint32_t>(names.size()), names.data(), first, 100,
                           values.data());
    for (char16_t*& value : values) {
      delete[] value;
      value = nullptr;
    }
    first = (first + 100) % kResultsPerResource;
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReporterResultDataWindow);

}  // namespace
