#include "library/systemcache/installed_resources.h"

#include <new>

#include "core/com/wide_str.h"

namespace SystemCache {
namespace {

constexpr char16_t kResourceDriver[] = u"KardoRes.KardoResourceDriver";

IInstalledResourceCatalogue* g_catalogue = nullptr;

const char16_t* NewText(const std::u16string& text) {
  char16_t* copy = WideStrDupSized(text.c_str(), text.size());
  if (copy == nullptr) throw std::bad_alloc();
  return copy;
}

}  // namespace

void SetInstalledResourceCatalogue(IInstalledResourceCatalogue* catalogue) { g_catalogue = catalogue; }

void GatherInstalledResourceRecords(InstalledResourceRecords& records) {
  if (g_catalogue == nullptr) return;
  const std::vector<InstalledResource> installed = g_catalogue->InstalledResources();
  try {
    for (const InstalledResource& resource : installed) {
      records.resources.push_back({NewText(kResourceDriver), NewText(resource.id), 0});
      records.volumes.push_back({NewText(resource.path), NewText(resource.title), 1, 0});
      records.locations.push_back({NewText(resource.id), NewText(resource.path), NewText(resource.path),
                                   resource.version, 0});
      if (resource.alternateIds.empty()) continue;
      // Entered before it is filled, so that a failure frees what was made.
      auto* alternateIds = new const char16_t*[resource.alternateIds.size()];
      try {
        records.aliases.push_back({alternateIds, static_cast<std::uint32_t>(records.resources.size() - 1), 0});
      } catch (...) {
        delete[] alternateIds;
        throw;
      }
      for (const std::u16string& id : resource.alternateIds) {
        alternateIds[records.aliases.back().count] = NewText(id);
        ++records.aliases.back().count;
      }
    }
  } catch (...) {
    FreeInstalledResourceRecords(records);
    throw;
  }
}

void FreeInstalledResourceRecords(InstalledResourceRecords& records) {
  for (const SystemCacheResourceItem& item : records.resources) {
    delete[] item.driver;
    delete[] item.resourceId;
  }
  for (const SystemCacheVolumeItem& item : records.volumes) {
    delete[] item.volumeId;
    delete[] item.name;
  }
  for (const SystemCacheLocationItem& item : records.locations) {
    delete[] item.resourceId;
    delete[] item.volumeId;
    delete[] item.path;
  }
  for (const SystemCacheAliasItem& item : records.aliases) {
    for (std::uint32_t i = 0; i < item.count; ++i) delete[] item.alternateIds[i];
    delete[] item.alternateIds;
  }
  records = InstalledResourceRecords();
}

}  // namespace SystemCache
