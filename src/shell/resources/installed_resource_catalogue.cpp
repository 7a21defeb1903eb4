#include "shell/resources/installed_resource_catalogue.h"

#include "core/time/iso8601.h"
#include "shell/resources/resource_manager.h"
#include "shell/util/strings.h"

namespace shell {

std::vector<InstalledResource> InstalledResourceCatalogue::InstalledResources() {
  std::vector<InstalledResource> installed;
  for (const ResourceRecord& record : manager_.installedResources()) {
    InstalledResource resource;
    resource.id = NewUint16String(record->resourceID());
    resource.path = NewUint16String(record->fullPathToFile());
    resource.title = NewUint16String(record->preferredTitle());
    resource.version = ParseW3CDateTime(record->version().c_str());
    for (const std::string& alias : record->alternateResourceIDs()) resource.alternateIds.push_back(NewUint16String(alias));
    installed.push_back(std::move(resource));
  }
  return installed;
}

}  // namespace shell
