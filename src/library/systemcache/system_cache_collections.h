// The lists the system cache hands out: "SystemCache.QelSystemCacheResources"
// (resources of a query) and "SystemCache.QelSystemCacheLocations" (the
// locations of one resource). Their items refer to the cache's own records,
// so later changes of a record show through; the cache must outlive them.
// Made by ProgID they hold no items.
#pragma once

#include <vector>

#include "core/com/component.h"
#include "core/interfaces/system_cache.h"
#include "library/systemcache/system_cache_data.h"

namespace SystemCache {

// Resource operations have no handler: a null out array throws E_POINTER (a
// long) to the caller.
class CQelSystemCacheResources final : public Component<CQelSystemCacheResources, IQelSystemCacheResources> {
 public:
  CQelSystemCacheResources() = default;
  CQelSystemCacheResources(const SystemCacheData* data, std::vector<const ResourceEntry*> items)
      : m_data(data), m_items(std::move(items)) {}

  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetResourceDriverIds(std::uint32_t first, std::uint32_t count, char16_t** drivers) override;
  HRESULT GetTitles(std::uint32_t first, std::uint32_t count, char16_t** titles, char16_t** sortTitles) override;
  HRESULT GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) override;
  HRESULT GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) override;
  HRESULT GetReserved(std::uint32_t a, std::uint32_t b, std::uint32_t* out) override;

 private:
  // The item at first + offset, null past the end.
  const ResourceEntry* ItemAt(std::uint32_t first, std::uint32_t offset) const;

  const SystemCacheData* m_data = nullptr;
  std::vector<const ResourceEntry*> m_items;
};

// Location operations run inside the handler: failures are result codes.
class CQelSystemCacheLocations final : public Component<CQelSystemCacheLocations, IQelSystemCacheLocations> {
 public:
  CQelSystemCacheLocations() = default;
  explicit CQelSystemCacheLocations(std::vector<const LocationRecord*> items) : m_items(std::move(items)) {}

  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetLocationTexts(std::uint32_t first, std::uint32_t count, SystemCacheLocationTexts* texts) override;
  HRESULT GetLocationValues(std::uint32_t first, std::uint32_t count, std::int32_t* versions) override;
  HRESULT GetLocationStates(std::uint32_t first, std::uint32_t count, SystemCacheLocationState* states) override;

 private:
  const LocationRecord* ItemAt(std::uint32_t first, std::uint32_t offset) const;

  std::vector<const LocationRecord*> m_items;
};

}  // namespace SystemCache
