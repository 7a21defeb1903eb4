// The installed resources of the application's own catalogue as the item
// lists of the system cache's add operations. The catalogue belongs to a
// higher floor, which installs it here; with none installed the lists stay
// empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/library.h"
#include "core/interfaces/system_cache.h"

namespace SystemCache {

struct InstalledResourceRecords {
  std::vector<SystemCacheResourceItem> resources;
  std::vector<SystemCacheVolumeItem> volumes;
  std::vector<SystemCacheLocationItem> locations;
  std::vector<SystemCacheAliasItem> aliases;
  // Owns every text and alias array the items point to.
  WideStrResultBuilder texts;
};

// Installs the catalogue (not owned; null removes it).
void SetInstalledResourceCatalogue(IInstalledResourceCatalogue* catalogue);
// The catalogue installed, or null.
IInstalledResourceCatalogue* InstalledResourceCatalogue();

// Replaces `records`, once all are made, by per installed resource in the
// catalogue's order: a resource item (driver "KardoRes.KardoResourceDriver",
// flags 0), a volume item (the file's full path as ID, the title as name,
// type 1), a location item (the path as volume ID and as path, the version
// text as its time, ISODateTimeToTime) and, when it has alternate IDs, an
// alias item naming its resource item. The records own their texts. With no
// catalogue installed `records` is left alone.
void CollectInstalledResources(InstalledResourceRecords& records);

// Frees every text and alias array of `records` and nulls the items'
// pointers to them; the items themselves stay. Answers the number of alias
// items.
std::uint32_t FreeInstalledResources(InstalledResourceRecords& records);

// The full path of the installed resource whose ID or alternate ID is `id`,
// from the catalogue; empty when it is unknown or no catalogue is installed.
std::u16string ResourcePathForID(std::u16string_view id);

}  // namespace SystemCache
