/*
 * Serves the system cache to its clients from one SystemCacheData, which the lookups, the load and
 * the updates all share. Giving the cache a parent starts it: the parent's library system is kept
 * and, the first time, the saved catalogue is read. UpdateFromInstalledResources then adds the
 * application's own resources on top. Lookups by ID answer single values, while the two list calls
 * gather entry pointers and wrap them in a collection object handed to the caller.
 */
#include "library/systemcache/qel_system_cache.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "library/systemcache/installed_resources.h"
#include "library/systemcache/resource_filter.h"
#include "library/systemcache/system_cache_collections.h"
#include "library/systemcache/system_cache_file.h"
#include "platform/folders.h"

namespace SystemCache {
namespace {

std::u16string TextOf(const char16_t* text) { return std::u16string(WideStrView(text)); }

}  // namespace

CQelSystemCache::CQelSystemCache() : m_data(std::make_unique<SystemCacheData>()) {}

CQelSystemCache::~CQelSystemCache() = default;

HRESULT CQelSystemCache::SetParent(IUnknown* parent) {
  const HRESULT hr = IQelHasParentImpl::SetParent(parent);
  // Clearing the parent touches only the link: m_librarySystem and the loaded data stay as they
  // were.
  if (parent == nullptr) return hr;
  return MethodFrame([&] { InitializeSystemCache(parent); });
}

HRESULT CQelSystemCache::GetChild(IUnknown* parent, InterfaceId iid, void** out) {
  return HandOutSelfAsChild(*this, parent, iid, out);
}

void CQelSystemCache::InitializeSystemCache(IUnknown* parent) {
  m_librarySystem = InterfaceCast<IQelLibrarySystem>(parent);
  // A parent without the library system interface leaves the cache unloaded, so a later parent can
  // still load it. Once loaded, a new parent only replaces m_librarySystem.
  if (m_data->Loaded() || m_librarySystem == nullptr) return;
  WideStrArrayHolder folder;
  ThrowIfFailedSeeLog(m_librarySystem->GetCacheFolder(folder.receive()));
  m_data->SetCacheFolder(std::u16string(folder.view()));
  LoadSystemCache();
  // Marked last: if asking for the cache folder throws, the cache still counts as unloaded and the
  // next SetParent tries again.
  m_data->SetLoaded();
}

void CQelSystemCache::LoadSystemCache() {
  // The file is read from the platform's caches folder, not from the folder the library system
  // answered.
  LoadSystemCacheFile(platform::Folders::caches() / kSystemCacheFileName, *m_data);
}

void CQelSystemCache::UpdateFromInstalledResources() {
  IQelHasParentImpl::SetParent(nullptr);  // clears the link
  InstalledResourceRecords records;
  // `records` owns the texts its items point to, so it has to outlive the three add calls below.
  // With no catalogue installed the counts are all 0.
  CollectInstalledResources(records);
  // Each list may be empty; the add operations want arrays all the same.
  const SystemCacheResourceItem noResource{};
  m_data->AddResourceInfo(static_cast<std::uint32_t>(records.resources.size()),
                          records.resources.empty() ? &noResource : records.resources.data(),
                          static_cast<std::uint32_t>(records.aliases.size()), records.aliases.data());
  const SystemCacheVolumeItem noVolume{};
  m_data->AddVolumeInfo(static_cast<std::uint32_t>(records.volumes.size()),
                        records.volumes.empty() ? &noVolume : records.volumes.data());
  const SystemCacheLocationItem noLocation{};
  m_data->AddLocationInfo(static_cast<std::uint32_t>(records.locations.size()),
                          records.locations.empty() ? &noLocation : records.locations.data());
  FreeInstalledResources(records);
}

HRESULT CQelSystemCache::GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(out);
    if (count != 0 && ids == nullptr) ThrowResult(E_POINTER);
    std::vector<const ResourceEntry*> found;
    for (std::uint32_t i = 0; i < count; ++i) {
      // Unknown IDs are skipped, so the list can be shorter than `count`; it keeps the order of
      // `ids`, and an ID given twice appears twice.
      if (const ResourceEntry* entry = m_data->FindResource(TextOf(ids[i]))) found.push_back(entry);
    }
    // try_emplace adds the key with an empty value only where it is missing; a value already there
    // is kept.
    for (const ResourceEntry* entry : found) m_data->MetadataOf(*entry).try_emplace(u"bible");
    auto collection = std::make_unique<CQelSystemCacheResources>(m_data.get(), std::move(found));
    // Until release() the unique_ptr still owns the collection, so a refused interface throws and
    // frees it.
    ThrowIfFailed(collection->QueryInterface(iid, out));
    if (*out != nullptr) collection.release();  // the caller owns it now
    return S_OK;
  });
}

HRESULT CQelSystemCache::GetFilteredResources(const char16_t* filter, InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return MethodFrame([&]() -> HRESULT {
    ResourceSet found;
    try {
      // A null filter and an empty one both become null text of length 0, which FilterResources
      // takes as no filter.
      const std::unique_ptr<char[]> text(filter != nullptr && filter[0] != 0 ? ConvertWideToNewUtf8String(filter)
                                                                               : nullptr);
      found = FilterResources(*m_data, text.get(), text != nullptr ? std::strlen(text.get()) : 0);
    } catch (const std::invalid_argument&) {
      return E_INVALIDARG;  // not XML, or an unknown match type: logged already
    }
    auto collection = std::make_unique<CQelSystemCacheResources>(m_data.get(), std::move(found));
    const HRESULT hr = collection->QueryInterface(iid, out);
    ThrowIfFailedSeeLog(hr);
    if (*out != nullptr) collection.release();  // the caller owns it now
    return S_OK;
  });
}

HRESULT CQelSystemCache::GetResourceAvailability(std::uint32_t count, const char16_t* const* ids,
                                                 std::uint8_t* available) {
  // Checked before the pointers, so an empty request may pass null arrays.
  if (count == 0) return S_OK;
  if (ids == nullptr || available == nullptr) ThrowResult(E_POINTER);
  // Clearing the whole array first means no element is left unset if a lookup below throws.
  for (std::uint32_t i = 0; i < count; ++i) available[i] = 0;
  for (std::uint32_t i = 0; i < count; ++i) available[i] = m_data->FindResource(TextOf(ids[i])) != nullptr ? 1 : 0;
  return S_OK;
}

HRESULT CQelSystemCache::GetResourceDriverId(const char16_t* id, char16_t** driver) {
  if (driver == nullptr) ThrowResult(E_POINTER);
  const ResourceEntry* entry = m_data->FindResource(TextOf(id));
  // S_FALSE passes a SUCCEEDED test, so a caller must compare with S_OK to know that the ID was
  // found.
  if (entry == nullptr) return S_FALSE;
  *driver = WideStrDupOrThrow(entry->second.driver.c_str());
  return S_OK;
}

HRESULT CQelSystemCache::GetResourceId(const char16_t* id, char16_t** storedId) {
  InitOutPointer(storedId);
  const ResourceEntry* entry = m_data->FindResource(TextOf(id));
  if (entry == nullptr) return S_FALSE;
  *storedId = WideStrDupOrThrow(entry->first.c_str());
  return S_OK;
}

const ClassRegistration<CQelSystemCache> kRegisterSystemCache(CLSID_SystemCache_QelSystemCache);

}  // namespace SystemCache
