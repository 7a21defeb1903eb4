// The shared system cache reads the installed-resource catalogue when the
// librarian starts; one started earlier in the process (by another
// benchmark) reads it again here.
#pragma once

#include <string>
#include <vector>

#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/system_cache.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "library/systemcache/qel_system_cache.h"

namespace bench_support {

// The cache only ever adds locations: an ID another benchmark installed at
// a file of its own (four install the KJV as SAMPLE:KJV) kept that file too,
// and which of them opened first followed their dates, then the temporary
// folders' names. The catalogue read now hides the other files of its IDs.
inline void HideOtherLocationsOfTheCatalogue(SystemCache::CQelSystemCache& cache) {
  IInstalledResourceCatalogue* catalogue = SystemCache::InstalledResourceCatalogue();
  if (catalogue == nullptr) return;
  SystemCache::SystemCacheData& data = cache.Data();
  for (const InstalledResource& resource : catalogue->InstalledResources()) {
    const auto entry = data.Resources().find(resource.id);
    if (entry == data.Resources().end()) continue;
    // A copy: storing a location may reorder the list.
    const std::vector<const SystemCache::LocationRecord*> locations = data.LocationsOf(*entry);
    for (const SystemCache::LocationRecord* location : locations) {
      if (location->path == resource.path) continue;
      data.StoreLocation(entry->first, location->volume->first, location->path, location->version,
                         location->flags | kSystemCacheRemoved, location->added);
    }
  }
}

inline void RefreshSharedSystemCache() {
  IQelLibrarian* librarian = GetLibrarian();
  if (librarian == nullptr) return;
  void* user = nullptr;
  if (librarian->GetLibraryUser(IID_IQelHasParent, &user) < 0 || user == nullptr) return;
  void* system = nullptr;
  if (static_cast<IQelHasParent*>(user)->GetParent(IID_IQelLibraryFeatures, &system) < 0 || system == nullptr) return;
  void* feature = nullptr;
  static_cast<IQelLibraryFeatures*>(system)->OpenFeature(u"SystemCache", IID_IUnknown, &feature);
  if (auto* cache = dynamic_cast<SystemCache::CQelSystemCache*>(static_cast<IUnknown*>(feature))) {
    HideOtherLocationsOfTheCatalogue(*cache);
    cache->UpdateFromInstalledResources();
  }
}

}  // namespace bench_support
