// The system cache's interfaces: the catalogue of installed resources with
// their alternate IDs, volumes and locations, and the collections it hands
// out.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

// Resource, volume and location flags.
inline constexpr std::uint32_t kSystemCacheDisabled = 0x00000001;
inline constexpr std::uint32_t kSystemCacheRemoved = 0x00000002;
inline constexpr std::uint32_t kSystemCacheAvailable = 0x00010000;  // volumes and locations
inline constexpr std::uint32_t kSystemCacheMetadataAvailable = 0x00010000;  // resources
inline constexpr std::uint32_t kSystemCacheSystemResource = 0x00020000;

// Items handed to the adding operations; the texts (NUL-terminated) and
// arrays stay the caller's.
struct SystemCacheResourceItem {
  const char16_t* driver;
  const char16_t* resourceId;
  std::uint32_t flags;
};
struct SystemCacheAliasItem {
  const char16_t* const* alternateIds;
  std::uint32_t resourceIndex;  // into the resource items of the same call
  std::uint32_t count;
};
struct SystemCacheVolumeItem {
  const char16_t* volumeId;
  const char16_t* name;
  std::int32_t type;
  std::uint32_t flags;
};
struct SystemCacheLocationItem {
  const char16_t* resourceId;
  const char16_t* volumeId;
  const char16_t* path;
  std::int32_t version;
  std::uint32_t flags;
};

// The system cache itself; its operations are on the interfaces below.
VESTAMAR_DECLARE_INTERFACE(IQelSystemCache);
class IQelSystemCache : public virtual IUnknown {};

// Lookups answer 1 for a resource the cache does not hold (or holds as
// removed). No handler: what fails inside reaches the caller as thrown.
VESTAMAR_DECLARE_INTERFACE(IQelSystemCacheResourceInfo);
class IQelSystemCacheResourceInfo : public virtual IUnknown {
 public:
  // The resources of the IDs (or alternate IDs) found, in the order asked,
  // as a new collection (IQelSystemCacheResources) that the caller deletes.
  virtual HRESULT GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) = 0;
  // The resources that match a filter document.
  virtual HRESULT GetFilteredResources(const char16_t* filter, InterfaceId iid, void** out) = 0;
  // available[i] = 1 when ids[i] is found, else 0.
  virtual HRESULT GetResourceAvailability(std::uint32_t count, const char16_t* const* ids,
                                          std::uint8_t* available) = 0;
  virtual HRESULT GetResourceDriverId(const char16_t* id, char16_t** driver) = 0;
  // The ID under which the resource is stored, also for an alternate ID.
  virtual HRESULT GetResourceId(const char16_t* id, char16_t** storedId) = 0;
};

// A list of resources. Ranges are a first index and a count, cut to the
// items there are; every entry of an out array for the count asked is
// written, those past the end with null.
VESTAMAR_DECLARE_INTERFACE(IQelSystemCacheResources);
class IQelSystemCacheResources : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  virtual HRESULT GetResourceDriverIds(std::uint32_t first, std::uint32_t count, char16_t** drivers) = 0;
  virtual HRESULT GetTitles(std::uint32_t first, std::uint32_t count, char16_t** titles, char16_t** sortTitles) = 0;
  // One new IQelSystemCacheLocations per resource, which the caller deletes.
  virtual HRESULT GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) = 0;
  virtual HRESULT GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) = 0;
  // Its meaning is not fixed: stores 0.
  virtual HRESULT GetReserved(std::uint32_t a, std::uint32_t b, std::uint32_t* out) = 0;
};

// The texts of one location, new[] arrays the receiver frees with Free.
struct SystemCacheLocationTexts {
  char16_t* resourceId;
  char16_t* volumeId;
  char16_t* path;

  void Free() noexcept {
    delete[] resourceId;
    delete[] volumeId;
    delete[] path;
    resourceId = volumeId = path = nullptr;
  }
};

// The usable-volume type bits of one location.
struct SystemCacheLocationState {
  std::uint32_t words[2];
};

VESTAMAR_DECLARE_INTERFACE(IQelSystemCacheLocations);
class IQelSystemCacheLocations : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // New texts per location; null texts past the end.
  virtual HRESULT GetLocationTexts(std::uint32_t first, std::uint32_t count, SystemCacheLocationTexts* texts) = 0;
  // Each location's version.
  virtual HRESULT GetLocationValues(std::uint32_t first, std::uint32_t count, std::int32_t* versions) = 0;
  // ORs the volume type into both words of each usable location's record;
  // the others are left as given.
  virtual HRESULT GetLocationStates(std::uint32_t first, std::uint32_t count, SystemCacheLocationState* states) = 0;
};
