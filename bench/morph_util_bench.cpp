// The morphology service's first use over a catalogue of 2,000 tagged
// resources with their metadata, which the menus pay when they first
// validate the morphological searches: every record's metadata is parsed
// and its linked data types read. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bridge/morph_util.h"
#include "fixture_catalogue.h"
#include "shell/resource_fixtures.h"

namespace {

constexpr int kTaggedResources = 2000;

bench_support::FixtureCatalogue& taggedCatalogue() {
  static bench_support::FixtureCatalogue instance([](const std::filesystem::path& folder) {
    const char* linked[] = {"hvr-morph+el", "hvr-morph+he", "wivu-morph", "sesb-morph+x-arc"};
    for (int i = 0; i < kTaggedResources; ++i) {
      resource_fixture::Metadata m = resource_fixture::book("BENCH:" + std::to_string(i), "Tagged " + std::to_string(i));
      m.type(i % 2 == 0 ? "text.monograph.bible" : "text.analysis.lexeme").type("text.analysis.morphology");
      m.elements.emplace_back("dc.language:iso639", "en");
      m.elements.emplace_back("dc.language:iso639", i % 2 == 0 ? "el" : "he");
      m.extra = std::string("<fields><field name=\"lemma\"/></fields><linked-data-types>") +
                "<linked-data-type name=\"" + linked[i % 4] + "\"/><linked-data-type name=\"" + linked[(i + 1) % 4] +
                "\"/><linked-data-type name=\"strongs+g\"/></linked-data-types>\n";
      resource_fixture::writeResource(folder / ("t" + std::to_string(i) + ".qelhvr"), m);
    }
  });
  return instance;
}

void BM_MorphUtilFirstUseOver2000Resources(benchmark::State& state) {
  bench_support::FixtureCatalogue& c = taggedCatalogue();
  const shell::ResourceManager* face = c.face.get();
  std::size_t found = 0;
  for (auto _ : state) {
    bridge::VMorphUtil util([face] { return face; });
    found = util.getResourcesOfDataType("hvr-morph+el").size();
    benchmark::DoNotOptimize(found);
  }
  if (found != kTaggedResources / 2) state.SkipWithError("the records are not what the catalogue holds");
  state.counters["resources"] = kTaggedResources;
}
BENCHMARK(BM_MorphUtilFirstUseOver2000Resources)->Unit(benchmark::kMillisecond);

}  // namespace
