// The whole KJV as a resource of our own format (Debian's sword-text-kjv
// through mod2osis; skipped without the packages): reading the export and
// making the container, per variant, with the file's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kjv_index_fixture.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "refs/names/bible_name_map.h"

namespace {

using namespace vestamar;

void BM_KjvResource(benchmark::State& state, kjvimport::ResourceVariant variant) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  static const auto names = kjvimport::LoadBookNames(kjvimport::DefaultBookNamesPath());
  std::size_t size = 0;
  for (auto _ : state) {
    kjvimport::OsisBookNumbers books(*names);
    const std::vector<std::uint8_t> bytes =
        kjvimport::MakeKjvResource(kjvimport::ReadOsisExport(kjv_bench::KjvOsis(), books), variant);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_KjvResource, legacy, kjvimport::ResourceVariant::kLegacy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_KjvResource, stock, kjvimport::ResourceVariant::kStock)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
