// What the library floor uses of the resource model's drivers: a driver
// names its type, opens resources through its factory and can be handed the
// resource type that a service provider lists for it. Drivers live on a
// higher floor and are reached only by ProgID.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

VESTAMAR_DECLARE_INTERFACE(IQelResourceDriver);
class IQelResourceDriver : public virtual IUnknown {
 public:
  // The driver's type identifier (its ProgID), a text the driver keeps;
  // the caller neither changes nor frees it.
  virtual HRESULT GetDriverID(const char** id) = 0;
  // The attached object's `iid`; E_FAIL while none is attached.
  virtual HRESULT QueryAttachedObject(InterfaceId iid, void** out) = 0;
  // The driver's caches folder, a text the driver keeps.
  virtual HRESULT GetCachesFolder(const char16_t** folder) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceFactory);
class IQelResourceFactory : public virtual IUnknown {
 public:
  // Opens the resource stored under `resourceId` as `iid`; 1 when no
  // location of it opened. Callers pass null for `reserved`.
  virtual HRESULT Open(const char16_t* resourceId, IUnknown* reserved, InterfaceId iid, void** out) = 0;
};

// One resource type of a provider's list.
VESTAMAR_DECLARE_INTERFACE(IQelResourceType);
class IQelResourceType : public virtual IUnknown {
 public:
  // The ProgID of the driver the type serves, as a new 8-bit text that the
  // caller deletes with array delete.
  virtual HRESULT GetIdentifier(char** id) = 0;
};

// A list of resource types; its items belong to the list.
VESTAMAR_DECLARE_INTERFACE(IQelResourceTypes);
class IQelResourceTypes : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  virtual HRESULT GetItem(std::uint32_t index, IQelResourceType** item) = 0;
};

// A service provider that knows resource types.
VESTAMAR_DECLARE_INTERFACE(IQelResourceTypesProvider);
class IQelResourceTypesProvider : public virtual IUnknown {
 public:
  // A new list that the caller deletes.
  virtual HRESULT GetResourceTypes(IQelResourceTypes** types) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceDriverInit);
class IQelResourceDriverInit : public virtual IUnknown {
 public:
  // Hands the driver its resource type; the type belongs to a list that is
  // deleted after the call, so the driver copies what it keeps.
  virtual HRESULT SetResourceType(IQelResourceType* type) = 0;
};
