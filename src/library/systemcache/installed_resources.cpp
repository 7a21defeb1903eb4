/*
 * Turns the installed resources of a registered catalogue into the linked records of the system
 * cache, and answers path look-ups by ID. The catalogue is a process-wide pointer that must be set
 * first; without one, collecting changes nothing and look-ups give an empty path. The records
 * point into texts held by their own builder, so both must be moved and freed together.
 */
#include "library/systemcache/installed_resources.h"

#include <atomic>

#include "core/time/iso8601.h"

namespace SystemCache {
namespace {

constexpr char16_t kResourceDriver[] = u"KardoRes.KardoResourceDriver";

// Read by the search threads as well.
std::atomic<IInstalledResourceCatalogue*> g_catalogue{nullptr};

}  // namespace

// Stores the bare pointer without taking ownership: the catalogue must outlive its use by other
// threads. The atomic covers the pointer, not the object behind it.
void SetInstalledResourceCatalogue(IInstalledResourceCatalogue* catalogue) { g_catalogue.store(catalogue); }

IInstalledResourceCatalogue* InstalledResourceCatalogue() { return g_catalogue.load(); }

void CollectInstalledResources(InstalledResourceRecords& records) {
  IInstalledResourceCatalogue* catalogue = g_catalogue.load();
  if (catalogue == nullptr) return;
  const std::vector<InstalledResource> installed = catalogue->InstalledResources();
  // Made aside, so that a failure half-way leaves `records` as it was and
  // frees what was made.
  InstalledResourceRecords made;
  WideStrResultBuilder& texts = made.texts;
  for (const InstalledResource& resource : installed) {
    made.resources.push_back({texts.text(kResourceDriver), texts.text(resource.id), 0});
    made.volumes.push_back({texts.text(resource.path), texts.text(resource.title), 1, 0});
    // The path doubles as the volume ID, so this record links the resource to the volume entered
    // just above.
    made.locations.push_back({texts.text(resource.id), texts.text(resource.path), texts.text(resource.path),
                              ISODateTimeToTime(resource.version.c_str()), 0});
    if (resource.alternateIds.empty()) continue;
    const char16_t** alternateIds = texts.list(resource.alternateIds.size());
    for (std::size_t i = 0; i < resource.alternateIds.size(); ++i)
      alternateIds[i] = texts.text(resource.alternateIds[i]);
    // The index points to the resource just added. If only the third of three resources has
    // alternates, say two, the single alias record holds index 2 and count 2.
    made.aliases.push_back({alternateIds, static_cast<std::uint32_t>(made.resources.size() - 1),
                            static_cast<std::uint32_t>(resource.alternateIds.size())});
  }
  records = std::move(made);
}

// Replacing the builder frees the texts, so the pointers into them are cleared. The records
// themselves stay, and the result is the number of alias records.
std::uint32_t FreeInstalledResources(InstalledResourceRecords& records) {
  records.texts = WideStrResultBuilder();
  for (SystemCacheResourceItem& item : records.resources) item.driver = item.resourceId = nullptr;
  for (SystemCacheVolumeItem& item : records.volumes) item.volumeId = item.name = nullptr;
  for (SystemCacheLocationItem& item : records.locations) item.resourceId = item.volumeId = item.path = nullptr;
  for (SystemCacheAliasItem& item : records.aliases) item.alternateIds = nullptr;
  return static_cast<std::uint32_t>(records.aliases.size());
}

std::u16string ResourcePathForID(std::u16string_view id) {
  // Loaded once, so the null test and the call use the same pointer even if another thread sets a
  // new one between them.
  IInstalledResourceCatalogue* catalogue = g_catalogue.load();
  if (catalogue == nullptr || id.empty()) return {};
  return catalogue->ResourcePathForID(id);
}

}  // namespace SystemCache
