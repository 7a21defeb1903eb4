// Reads arbitrary bytes as the saved system-cache catalogue, then asks the
// catalogue for what it holds. Any crash, hang or leak is a finding.
#include <cstdint>
#include <string_view>

#include "entry_points.h"
#include "library/systemcache/system_cache_data.h"
#include "library/systemcache/system_cache_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(system_cache_file)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  SystemCache::SystemCacheData catalogue;
  SystemCache::ReadSystemCacheText(std::string_view(reinterpret_cast<const char*>(data), size), catalogue);
  // Every location found links a held resource and volume.
  for (const char16_t* id : {u"A", u"B", u"alias", u""}) {
    if (const SystemCache::ResourceEntry* entry = catalogue.FindResource(id)) {
      for (const SystemCache::LocationRecord* location : catalogue.LocationsOf(*entry)) {
        if (location->resource != entry || location->volume == nullptr) __builtin_trap();
        (void)location->Usable();
      }
    }
  }
  return 0;
}
