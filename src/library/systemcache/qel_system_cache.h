// "SystemCache.QelSystemCache": the catalogue of installed resources, the
// library system's feature "SystemCache". Made empty; when its agent hands
// it to the library system it keeps that parent and loads the saved
// catalogue once; the librarian then adds the application's installed
// resources (UpdateFromInstalledResources).
#pragma once

#include <memory>

#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"
#include "core/interfaces/system_cache.h"
#include "library/systemcache/system_cache_data.h"

namespace SystemCache {

class CQelSystemCache final
    : public Component<CQelSystemCache, IQelSystemCache, IQelSystemCacheResourceInfo, IQelSystemCacheLocationInfo,
                       IQelSystemCacheVolumeInfo, IQelCycleChild, IQelCycleChildAgent>,
      public CObjectRootCycleChild<CQelSystemCache>,
      public IQelHasParentImpl {
 public:
  CQelSystemCache();
  ~CQelSystemCache() override;

  // IQelSystemCacheResourceInfo: no handler; failures are thrown.
  HRESULT GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) override;
  // The resources a filter document selects (none: every resource neither
  // removed, disabled nor a system resource). Text that is not XML or names
  // an unknown match type answers E_INVALIDARG with a null result; nothing
  // is thrown.
  HRESULT GetFilteredResources(const char16_t* filter, InterfaceId iid, void** out) override;
  HRESULT GetResourceAvailability(std::uint32_t count, const char16_t* const* ids,
                                  std::uint8_t* available) override;
  HRESULT GetResourceDriverId(const char16_t* id, char16_t** driver) override;
  HRESULT GetResourceId(const char16_t* id, char16_t** storedId) override;

  // IQelSystemCacheVolumeInfo, IQelSystemCacheLocationInfo: not provided.
  HRESULT Call(SlotTag<3>, void*) override { return E_NOTPROVIDED; }
  HRESULT Call(SlotTag<4>, void*) override { return E_NOTPROVIDED; }
  HRESULT Call(SlotTag<5>, void*) override { return E_NOTPROVIDED; }

  // IQelCycleChildAgent: the cache hands itself out.
  HRESULT GetChild(IUnknown* parent, InterfaceId iid, void** out) override;
  // A parent given (by an agent) initialises the cache from it.
  HRESULT SetParent(IUnknown* parent) override;

  // Keeps the parent's library system and loads the saved catalogue once.
  void InitializeSystemCache(IUnknown* parent);
  // Reads the saved catalogue "SystemCache.qeldat" of the caches folder.
  void LoadSystemCache();
  // Adds what the application's resource catalogue lists.
  void UpdateFromInstalledResources();

  HRESULT AddResourceInfo(std::uint32_t resourceCount, const SystemCacheResourceItem* resources,
                          std::uint32_t aliasCount, const SystemCacheAliasItem* aliases) {
    return m_data->AddResourceInfo(resourceCount, resources, aliasCount, aliases);
  }
  HRESULT AddVolumeInfo(std::uint32_t count, const SystemCacheVolumeItem* volumes) {
    return m_data->AddVolumeInfo(count, volumes);
  }
  HRESULT AddLocationInfo(std::uint32_t count, const SystemCacheLocationItem* locations) {
    return m_data->AddLocationInfo(count, locations);
  }

  // The catalogue, for tests (which fill metadata through it).
  SystemCacheData& Data() { return *m_data; }
  IQelLibrarySystem* LibrarySystem() const { return m_librarySystem; }

  using IQelHasParentImpl::GetParent;

 private:
  IQelLibrarySystem* m_librarySystem = nullptr;  // not owned
  std::unique_ptr<SystemCacheData> m_data;
};

}  // namespace SystemCache
