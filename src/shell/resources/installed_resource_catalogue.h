// The catalogue as the engine's system cache reads it: every catalogue entry
// with its ID, file path, preferred title, alternate IDs and version, the
// version text (an ISO 8601 date-time) read as its time value in seconds
// since 1970, 0 when it is not a date. The program installs it with
// SystemCache::SetInstalledResourceCatalogue; the engine may ask from any
// thread.
#pragma once

#include <vector>

#include "core/interfaces/library.h"

namespace shell {

class VResourceManager;

class InstalledResourceCatalogue final : public IInstalledResourceCatalogue {
 public:
  explicit InstalledResourceCatalogue(const VResourceManager& manager) : manager_(manager) {}
  std::vector<InstalledResource> InstalledResources() override;

 private:
  const VResourceManager& manager_;
};

}  // namespace shell
