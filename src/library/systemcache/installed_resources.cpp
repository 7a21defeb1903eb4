#include "library/systemcache/installed_resources.h"

namespace SystemCache {
namespace {

constexpr char16_t kResourceDriver[] = u"KardoRes.KardoResourceDriver";

IInstalledResourceCatalogue* g_catalogue = nullptr;

}  // namespace

void SetInstalledResourceCatalogue(IInstalledResourceCatalogue* catalogue) { g_catalogue = catalogue; }

void GatherInstalledResourceRecords(InstalledResourceRecords& records) {
  if (g_catalogue == nullptr) return;
  const std::vector<InstalledResource> installed = g_catalogue->InstalledResources();
  // Made aside, so that a failure half-way leaves `records` as it was and
  // frees what was made.
  InstalledResourceRecords made;
  WideStrResultBuilder& texts = made.texts;
  for (const InstalledResource& resource : installed) {
    made.resources.push_back({texts.text(kResourceDriver), texts.text(resource.id), 0});
    made.volumes.push_back({texts.text(resource.path), texts.text(resource.title), 1, 0});
    made.locations.push_back(
        {texts.text(resource.id), texts.text(resource.path), texts.text(resource.path), resource.version, 0});
    if (resource.alternateIds.empty()) continue;
    const char16_t** alternateIds = texts.list(resource.alternateIds.size());
    for (std::size_t i = 0; i < resource.alternateIds.size(); ++i)
      alternateIds[i] = texts.text(resource.alternateIds[i]);
    made.aliases.push_back({alternateIds, static_cast<std::uint32_t>(made.resources.size() - 1),
                            static_cast<std::uint32_t>(resource.alternateIds.size())});
  }
  records = std::move(made);
}

}  // namespace SystemCache
