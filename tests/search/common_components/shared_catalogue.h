// The one installed-resource catalogue of this test program. The system
// cache holds a single catalogue, so every environment of the program adds
// its resources here rather than installing a catalogue of its own, which
// would hide the others'. IDs are unique across the environments: the KJV
// ("VM:KJV-STRONGS") is installed once, by the background searcher's
// library (tarnwell_library.cpp).
#pragma once

#include <utility>
#include <vector>

#include "core/interfaces/library.h"
#include "library/systemcache/installed_resources.h"

namespace search_components_testing {

class SharedCatalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return resources_; }

  // Adds a resource and makes sure the system cache asks this catalogue.
  void Add(InstalledResource resource) {
    resources_.push_back(std::move(resource));
    SystemCache::SetInstalledResourceCatalogue(this);
  }

 private:
  std::vector<InstalledResource> resources_;
};

inline SharedCatalogue& TheSharedCatalogue() {
  static SharedCatalogue* catalogue = new SharedCatalogue;  // for the whole program
  return *catalogue;
}

}  // namespace search_components_testing
