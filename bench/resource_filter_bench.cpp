// Resource filters over 10 000 resources on 100 volumes: no filter, one
// leaf, a `not` of an `or` of 500 `resource-id` leaves (the librarian's
// hidden resources), and fuzzy metadata matching.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/interfaces/system_cache.h"
#include "library/systemcache/qel_system_cache.h"
#include "library/systemcache/system_cache_file.h"
#include "support/system_cache_file_writer.h"

namespace {

constexpr int kResources = 10000;
constexpr int kVolumes = 100;
constexpr int kHidden = 500;

// Each byte becomes one unit, which is right only for ASCII; the identifiers, titles and filters
// passed here are all ASCII.
std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

SystemCache::CQelSystemCache& SharedCache() {
  // The lambda runs once, on first use, and all the filter benchmarks share its result. The cache
  // is never deleted, so it stays valid until the process ends.
  static SystemCache::CQelSystemCache* cache = [] {
    auto* made = new SystemCache::CQelSystemCache;
    vestamar::test::SystemCacheFileWriter file;
    for (int v = 0; v < kVolumes; ++v) file.volumes.push_back({"local:" + std::to_string(v), 1 + v % 5, "Volume", 0});
    for (int i = 0; i < kResources; ++i) {
      const std::string id = "RES" + std::to_string(i);
      file.resources.push_back({id, "KardoRes.KardoResourceDriver", 0, 0, 0, id});
      // Resource i goes to volume i % 100, so each volume holds 100 resources.
      file.locations.push_back({id, "local:" + std::to_string(i % kVolumes), "/Library/" + id + ".res"});
    }
    // The metadata can be added only after this read, because the loop below looks up each
    // resource in the filled data and dereferences the result.
    SystemCache::ReadSystemCacheText(file.Text(), made->Data());
    for (int i = 0; i < kResources; ++i) {
      SystemCache::SystemCacheData& data = made->Data();
      auto& metadata = data.MetadataOf(*data.FindResource(U16("RES" + std::to_string(i))));
      metadata[u"dc.title"] = U16("Commentary on the Book of Volume " + std::to_string(i));
      // The 10,000 resources share 97 authors, with 103 or 104 resources each.
      metadata[u"dc.creator"] = U16("Author " + std::to_string(i % 97));
    }
    return made;
  }();
  return *cache;
}

void RunFilter(benchmark::State& state, const std::u16string& filter) {
  SystemCache::CQelSystemCache& cache = SharedCache();
  for (auto _ : state) {
    void* out = nullptr;
    // An empty filter is passed as a null pointer, not as an empty string.
    cache.GetFilteredResources(filter.empty() ? nullptr : filter.c_str(), IID_IQelSystemCacheResources, &out);
    // The result arrives as a void pointer, so the cast must name the same interface as the
    // requested IID. The unique_ptr frees it within the timed iteration.
    std::unique_ptr<IQelSystemCacheResources> resources(static_cast<IQelSystemCacheResources*>(out));
    std::uint32_t count = 0;
    resources->GetCount(&count);
    benchmark::DoNotOptimize(count);
  }
}

void BM_ResourceFilterNone(benchmark::State& state) { RunFilter(state, u""); }
BENCHMARK(BM_ResourceFilterNone)->Unit(benchmark::kMillisecond);

void BM_ResourceFilterOneLeaf(benchmark::State& state) {
  RunFilter(state, u"<resource-filter><resource location-state='local network'/></resource-filter>");
}
BENCHMARK(BM_ResourceFilterOneLeaf)->Unit(benchmark::kMillisecond);

void BM_ResourceFilterHiddenResources(benchmark::State& state) {
  std::string filter = "<resource-filter><and><resource/><not><or>";
  // The numbers run from 0 to 499 * 17 = 8483, so all 500 leaves name different, existing
  // resources. With 500 leaves, a step above 20 would pass the last resource, 9999.
  for (int i = 0; i < kHidden; ++i) filter += "<resource resource-id='RES" + std::to_string(i * 17) + "'/>";
  filter += "</or></not></and></resource-filter>";
  RunFilter(state, U16(filter));
}
BENCHMARK(BM_ResourceFilterHiddenResources)->Unit(benchmark::kMillisecond);

void BM_ResourceFilterFuzzyMetadata(benchmark::State& state) {
  // The value misspells two words of the stored titles and omits their ending, so an exact
  // comparison would match none of them.
  RunFilter(state,
            u"<resource-filter><resource metadata-key='dc.title' metadata-value='Comentary on the Bok' "
            u"metadata-value-match='fuzzy'/></resource-filter>");
}
BENCHMARK(BM_ResourceFilterFuzzyMetadata)->Unit(benchmark::kMillisecond);

}  // namespace
