/*
 * Translates the manager's records into the engine's UTF-16 structures afresh on every request and
 * keeps no copy of its own, so an answer reflects the catalogue at the moment of asking. The
 * manager is held by reference and must outlive this object.
 */
#include "shell/resources/installed_resource_catalogue.h"

#include "core/unicode/utf8.h"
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
    resource.version = record->version();
    for (const std::string& alias : record->alternateResourceIDs()) resource.alternateIds.push_back(NewUint16String(alias));
    installed.push_back(std::move(resource));
  }
  return installed;
}

std::u16string InstalledResourceCatalogue::ResourcePathForID(std::u16string_view id) {
  const ResourceRecord record = manager_.resourceForResourceID(UnicodeRangeToUTF8(id));
  // An unknown ID gives an empty path rather than an error.
  return record != nullptr ? NewUint16String(record->fullPathToFile()) : std::u16string();
}

}  // namespace shell
