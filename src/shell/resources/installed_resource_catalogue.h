// The catalogue as the engine's system cache reads it: every catalogue entry
// with its ID, file path, preferred title, alternate IDs and version text
// (an ISO 8601 date-time), and the path of an ID or alternate ID through the
// manager's own look-up. The program installs it with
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
  std::u16string ResourcePathForID(std::u16string_view id) override;

 private:
  const VResourceManager& manager_;
};

}  // namespace shell
