// Reading a saved system-cache catalogue of 10 000 resources on 100 volumes
// with two locations each (20 000 locations).
#include <benchmark/benchmark.h>

#include <string>

#include "library/systemcache/system_cache_data.h"
#include "library/systemcache/system_cache_file.h"
#include "support/system_cache_file_writer.h"

namespace {

// Parses a catalogue text that was built in memory before timing, so no disk access is measured.
// SavedCatalogue writes volumes, resources and locations, and a location names its resource and
// volume by id.
constexpr int kResources = 10000;
constexpr int kVolumes = 100;

std::string SavedCatalogue() {
  vestamar::test::SystemCacheFileWriter file;
  for (int v = 0; v < kVolumes; ++v) file.volumes.push_back({"local:" + std::to_string(v), 1, "Volume", 0});
  for (int i = 0; i < kResources; ++i) {
    const std::string id = "RES" + std::to_string(i);
    file.resources.push_back({id, "KardoRes.KardoResourceDriver", 0, 0, 1600000000, id});
    file.locations.push_back({id, "local:" + std::to_string(i % kVolumes), "/Library/Resources/" + id + ".res"});
    // The second copy is on the next volume, going round at the end: resource 99 has local:99 and
    // local:0.
    file.locations.push_back({id, "local:" + std::to_string((i + 1) % kVolumes), "/Backup/" + id + ".res"});
  }
  return file.Text();
}

void BM_SystemCacheFileLoad(benchmark::State& state) {
  const std::string text = SavedCatalogue();
  for (auto _ : state) {
    // New in each iteration, so the load starts from empty data; freeing the data is timed as
    // well.
    SystemCache::SystemCacheData data;
    SystemCache::ReadSystemCacheText(text, data);
    benchmark::DoNotOptimize(data.LocationCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SystemCacheFileLoad)->Unit(benchmark::kMillisecond);

}  // namespace
