// The librarian's interfaces: the catalogue's front end (which resources
// exist, their drivers, titles and stored IDs, filtered queries, opening a
// resource through its driver) and the collections it hands out. Operations
// held here only as slots, Call(SlotTag<slot>, argument), are not provided on
// this platform and answer -1 (core/interfaces/unprovided.h); the librarian's
// interfaces without any provided operation are declared there too.
//
// Text arguments are NUL-terminated 16-bit arrays; texts handed out are new
// arrays the receiver deletes with array delete. Lookups answer 1 (S_FALSE)
// for a resource the catalogue does not hold.
#pragma once

#include <cstdint>

#include "core/interfaces/system_cache.h"
#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

namespace XmlDom {
class XmlElement;
}

VESTAMAR_DECLARE_INTERFACE(IQelLibrarian);
class IQelLibrarian : public virtual IUnknown {
 public:
  // Connects the librarian to a library user (IQelLibraryUser), the catalogue
  // of the user's library system (its feature "SystemCache") and the user's
  // hidden resources. Later calls change nothing. E_INVALIDARG for an object
  // that is no library user, E_FAIL for a user without library system or
  // catalogue; the librarian then stays unconnected and every catalogue
  // query answers E_FAIL.
  virtual HRESULT Initialize(IUnknown* libraryUser) = 0;
  // The library user as `iid`; E_FAIL when it lacks that interface.
  virtual HRESULT GetLibraryUser(InterfaceId iid, void** out) = 0;
  // The driver whose ProgID is `driverId`, made on the first request and
  // kept; 1 (logged) when no driver can be made, and the next request tries
  // again.
  virtual HRESULT GetResourceDriver(const char16_t* driverId, InterfaceId iid, void** out) = 0;
  // Opens the resource (an ID or alternate ID) through its driver's factory;
  // 1 when the catalogue does not hold it or its driver cannot be made.
  virtual HRESULT OpenResource(const char16_t* resourceId, InterfaceId iid, void** out) = 0;
  virtual HRESULT Call(SlotTag<7>, void*) = 0;
  // The resource's driver ProgID; 0 with a null text for a resource the
  // catalogue does not hold.
  virtual HRESULT GetResourceDriverId(const char16_t* resourceId, char16_t** driverId) = 0;
  virtual HRESULT Call(SlotTag<9>, void*) = 0;
  virtual HRESULT Call(SlotTag<10>, void*) = 0;
  virtual HRESULT Call(SlotTag<11>, void*) = 0;
  virtual HRESULT Call(SlotTag<12>, void*) = 0;
  virtual HRESULT Call(SlotTag<13>, void*) = 0;
  virtual HRESULT Call(SlotTag<14>, void*) = 0;
  virtual HRESULT Call(SlotTag<15>, void*) = 0;
  virtual HRESULT Call(SlotTag<16>, void*) = 0;
  virtual HRESULT Call(SlotTag<17>, void*) = 0;
  virtual HRESULT Call(SlotTag<18>, void*) = 0;
  virtual HRESULT Call(SlotTag<19>, void*) = 0;
  virtual HRESULT Call(SlotTag<20>, void*) = 0;
  virtual HRESULT Call(SlotTag<21>, void*) = 0;
  // The title and sort title shown for the resource; two empty texts for a
  // resource the catalogue does not hold.
  virtual HRESULT GetResourceTitles(const char16_t* resourceId, char16_t** title, char16_t** sortTitle) = 0;
};

// The script side: only Initialize is provided.
VESTAMAR_DECLARE_INTERFACE(DIQelLibrarian);
class DIQelLibrarian : public virtual IUnknown {
 public:
  virtual HRESULT Call(SlotTag<3>, void*) = 0;
  virtual HRESULT Initialize(IUnknown* libraryUser) = 0;
  virtual HRESULT Call(SlotTag<5>, void*) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelLibrarian2);
class DIQelLibrarian2 : public virtual DIQelLibrarian {
 public:
  using DIQelLibrarian::Call;
  virtual HRESULT Call(SlotTag<6>, void*) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelLibrarianResourceDriver);
class IQelLibrarianResourceDriver : public virtual IUnknown {
 public:
  // Readies a driver made elsewhere for the catalogue: hands it the
  // librarian's service provider and, when the provider lists resource
  // types, the type of the driver's ProgID. Nothing without a provider.
  virtual HRESULT InitializeResourceDriver(IUnknown* driver) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelLibrarianResourceInfo);
class IQelLibrarianResourceInfo : public virtual IUnknown {
 public:
  // available[i] = 1 when the catalogue holds ids[i], else 0.
  virtual HRESULT GetResourceAvailability(std::uint32_t count, const char16_t* const* ids,
                                          std::uint8_t* available) = 0;
  // The resources of the IDs the catalogue holds, in the order asked, as a
  // new collection (IQelLibrarianResources) that the caller deletes; S_OK
  // with null when the collection lacks `iid`.
  virtual HRESULT GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) = 0;
  // The resources a resource-filter element selects (null: every usable
  // resource), leaving out the user's hidden resources as the element's
  // "hidden" attribute asks; the element is rewritten in place to say so.
  virtual HRESULT FindResources(XmlDom::XmlElement* filter, InterfaceId iid, void** out) = 0;
  // The ID under which the catalogue stores a resource or alternate ID.
  virtual HRESULT GetResourceId(const char16_t* id, char16_t** storedId) = 0;
};

// A list of resources. Ranges are a first index and a count, cut to the
// items there are; the entries of an out array past the end are null.
VESTAMAR_DECLARE_INTERFACE(IQelLibrarianResources);
class IQelLibrarianResources : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  virtual HRESULT Call(SlotTag<4>, void*) = 0;
  // The IDs as the catalogue stores them.
  virtual HRESULT GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) = 0;
  virtual HRESULT Call(SlotTag<6>, void*) = 0;
  virtual HRESULT GetResourceDriverIds(std::uint32_t first, std::uint32_t count, char16_t** driverIds) = 0;
  virtual HRESULT Call(SlotTag<8>, void*) = 0;
  virtual HRESULT Call(SlotTag<9>, void*) = 0;
  virtual HRESULT Call(SlotTag<10>, void*) = 0;
  virtual HRESULT Call(SlotTag<11>, void*) = 0;
  virtual HRESULT Call(SlotTag<12>, void*) = 0;
  virtual HRESULT Call(SlotTag<13>, void*) = 0;
  // One new IQelLibrarianLocations per resource of the range, which the
  // caller deletes; E_FAIL when the range holds no resource.
  virtual HRESULT GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) = 0;
  virtual HRESULT Call(SlotTag<15>, void*) = 0;
};

// The places where the file of one resource lies.
VESTAMAR_DECLARE_INTERFACE(IQelLibrarianLocations);
class IQelLibrarianLocations : public virtual IUnknown {
 public:
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  virtual HRESULT Call(SlotTag<4>, void*) = 0;
  // Per location its resource ID, volume ID and path, as new texts.
  virtual HRESULT GetLocationTexts(std::uint32_t first, std::uint32_t count, SystemCacheLocationTexts* texts) = 0;
  // Per location its version.
  virtual HRESULT GetLocationValues(std::uint32_t first, std::uint32_t count, std::int32_t* versions) = 0;
  virtual HRESULT Call(SlotTag<7>, void*) = 0;
  virtual HRESULT Call(SlotTag<8>, void*) = 0;
  virtual HRESULT Call(SlotTag<9>, void*) = 0;
  virtual HRESULT Call(SlotTag<10>, void*) = 0;
  // ORs the volume type of each usable location into both words of its
  // record (cleared by the caller).
  virtual HRESULT GetLocationStates(std::uint32_t first, std::uint32_t count, SystemCacheLocationState* states) = 0;
  virtual HRESULT Call(SlotTag<12>, void*) = 0;
};

// An object that works through a librarian it is given (null lets go).
VESTAMAR_DECLARE_INTERFACE(IQelLibrarianConsumer);
class IQelLibrarianConsumer : public virtual IUnknown {
 public:
  virtual HRESULT SetLibrarian(IUnknown* librarian) = 0;
};

// An object that hands out the librarian it works through, as `iid`; the
// out pointer stays as it was when it has none.
VESTAMAR_DECLARE_INTERFACE(IQelLibrarianProvider);
class IQelLibrarianProvider : public virtual IUnknown {
 public:
  virtual HRESULT GetLibrarian(InterfaceId iid, void** librarian) = 0;
};
