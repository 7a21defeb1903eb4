// The system cache: adding 10 000 resources on 100 volumes with two
// locations each (20 000 locations), and asking for 1 000 of them with
// their locations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/system_cache.h"
#include "library/systemcache/qel_system_cache.h"

namespace {

// Fills a system cache from ready-made item arrays and queries it. Items holds the strings and,
// beside them, the item structs that point into those strings; SharedItems builds it once, before
// the timed loop. One benchmark fills a new cache in each iteration, the other queries a cache
// filled before timing.
constexpr int kResources = 10000;
constexpr int kVolumes = 100;
constexpr int kAsked = 1000;

std::u16string Digits(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

struct Items {
  Items() {
    // The strings must be complete before the items below take their c_str(): a growing vector
    // moves its strings, and the text of a short one moves with it. Items must not be copied
    // either, as the copy's items would point into the first one's strings.
    for (int i = 0; i < kResources; ++i) {
      ids.push_back(u"RES" + Digits(i));
      paths.push_back(u"/Library/Resources/" + ids.back() + u".res");
      paths.push_back(u"/Backup/" + ids.back() + u".res");
    }
    for (int v = 0; v < kVolumes; ++v) volumeIds.push_back(u"local:" + Digits(v));
    for (int i = 0; i < kResources; ++i) resources.push_back({u"KardoRes.KardoResourceDriver", ids[i].c_str(), 0});
    for (int v = 0; v < kVolumes; ++v) volumes.push_back({volumeIds[v].c_str(), u"Volume", 1, 0});
    for (int i = 0; i < kResources; ++i) {
      locations.push_back({ids[i].c_str(), volumeIds[i % kVolumes].c_str(), paths[2 * i].c_str(), 1, 0});
      // Resource 99 is on local:99 with paths[198] and on local:0 with paths[199].
      locations.push_back({ids[i].c_str(), volumeIds[(i + 1) % kVolumes].c_str(), paths[2 * i + 1].c_str(), 1, 0});
    }
  }
  void AddTo(SystemCache::CQelSystemCache& cache) const {
    cache.AddResourceInfo(kResources, resources.data(), 0, nullptr);
    cache.AddVolumeInfo(kVolumes, volumes.data());
    // Last, since a location names a resource and a volume by id.
    cache.AddLocationInfo(static_cast<std::uint32_t>(locations.size()), locations.data());
  }
  std::vector<std::u16string> ids, volumeIds, paths;
  std::vector<SystemCacheResourceItem> resources;
  std::vector<SystemCacheVolumeItem> volumes;
  std::vector<SystemCacheLocationItem> locations;
};

const Items& SharedItems() {
  static const Items items;
  return items;
}

void BM_SystemCacheAdd(benchmark::State& state) {
  const Items& items = SharedItems();
  for (auto _ : state) {
    SystemCache::CQelSystemCache cache;
    items.AddTo(cache);
    benchmark::DoNotOptimize(cache.Data().LocationCount());
  }
}
BENCHMARK(BM_SystemCacheAdd)->Unit(benchmark::kMillisecond);

void BM_SystemCacheGetResourcesWithLocations(benchmark::State& state) {
  const Items& items = SharedItems();
  SystemCache::CQelSystemCache cache;
  items.AddTo(cache);
  std::vector<const char16_t*> asked;
  // Takes every seventh id, up to 6993, so the 1000 ids differ.
  for (int i = 0; i < kAsked; ++i) asked.push_back(items.ids[(i * 7) % kResources].c_str());
  std::vector<IUnknown*> locations(kAsked);
  for (auto _ : state) {
    void* out = nullptr;
    cache.GetResources(kAsked, asked.data(), IID_IQelSystemCacheResources, &out);
    std::unique_ptr<IQelSystemCacheResources> resources(static_cast<IQelSystemCacheResources*>(out));
    resources->GetLocations(0, kAsked, locations.data());
    // The next iteration overwrites these pointers, so the collections are freed here, before the
    // resources object they came from.
    for (IUnknown* collection : locations) delete collection;
  }
}
BENCHMARK(BM_SystemCacheGetResourcesWithLocations)->Unit(benchmark::kMillisecond);

}  // namespace
