// A librarian that knows, per resource ID, a list of locations (path,
// ordering value, state words), and counts how often it is asked; the
// resource files are written by tests/support/minimal_resource_writer.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/not_provided.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/resource.h"

namespace vestamar::test {

// One place a resource may lie, as a test writes it: {path, value, first, second}. The value
// orders the locations, and first and second become the two words of the state.
struct DriverFakeLocation {
  std::optional<std::u16string> path;  // null when unset
  std::int32_t value = 0;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

// Named arrays, because a string literal cannot be a template argument; inline gives them one
// address across all sources that include the header.
inline constexpr char kDriverFakeLibrarian[] = "Tests.DriverFakeLibrarian";
inline constexpr char kDriverFakeResources[] = "Tests.DriverFakeResources";
inline constexpr char kDriverFakeLocations[] = "Tests.DriverFakeLocations";

class DriverFakeLocations final : public Component<DriverFakeLocations, IQelLibrarianLocations>,
                                  public NotProvidedSlots<kDriverFakeLocations, IQelLibrarianLocations> {
 public:
  // The list is taken by value, so the object keeps its own copy and later changes to the
  // librarian's map do not reach it. The counter must outlive the object, since the destructor
  // writes to it.
  explicit DriverFakeLocations(std::vector<DriverFakeLocation> locations, bool failTexts, std::atomic<int>* alive)
      : locations_(std::move(locations)), failTexts_(failTexts), alive_(alive) {
    ++*alive_;
  }
  // Pairs with the constructor, so a count of 0 means that the locations objects made so far have
  // all been destroyed.
  ~DriverFakeLocations() override { --*alive_; }

  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetLocationTexts(std::uint32_t first, std::uint32_t count, SystemCacheLocationTexts* texts) override;
  HRESULT GetLocationValues(std::uint32_t first, std::uint32_t count, std::int32_t* values) override;
  HRESULT GetLocationStates(std::uint32_t first, std::uint32_t count, SystemCacheLocationState* states) override;

 private:
  std::vector<DriverFakeLocation> locations_;
  bool failTexts_;
  std::atomic<int>* alive_;
};

class DriverFakeLibrarian;

class DriverFakeResources final : public Component<DriverFakeResources, IQelLibrarianResources>,
                                  public NotProvidedSlots<kDriverFakeResources, IQelLibrarianResources> {
 public:
  // Holds the librarian by reference, so it must not outlive it. The ID is looked up in the map at
  // each call, not here.
  DriverFakeResources(DriverFakeLibrarian& librarian, std::u16string id) : librarian_(librarian), id_(std::move(id)) {}

  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetResourceIds(std::uint32_t, std::uint32_t, char16_t**) override { return E_NOTIMPL; }
  HRESULT GetResourceDriverIds(std::uint32_t, std::uint32_t, char16_t**) override { return E_NOTIMPL; }
  HRESULT GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) override;

 private:
  DriverFakeLibrarian& librarian_;
  std::u16string id_;
};

// Of the interface methods written out here, GetResources alone gives an answer; the rest return
// error codes. A test fills locations and then lets the driver ask.
class DriverFakeLibrarian final : public Component<DriverFakeLibrarian, IQelLibrarian, IQelLibrarianResourceInfo>,
                                  public NotProvidedSlots<kDriverFakeLibrarian, IQelLibrarian> {
 public:
  HRESULT Initialize(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetLibraryUser(InterfaceId, void**) override { return E_FAIL; }
  HRESULT GetResourceDriver(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT OpenResource(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetResourceDriverId(const char16_t*, char16_t**) override { return E_NOTIMPL; }
  HRESULT GetResourceTitles(const char16_t*, char16_t**, char16_t**) override { return E_NOTIMPL; }

  HRESULT GetResourceAvailability(std::uint32_t, const char16_t* const*, std::uint8_t*) override { return E_NOTIMPL; }
  HRESULT GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) override;
  HRESULT FindResources(XmlDom::XmlElement*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetResourceId(const char16_t*, char16_t**) override { return E_NOTIMPL; }

  // Goes through one fixed base, as the class has two interfaces; the address is therefore the
  // same at every call and can be compared.
  IUnknown* unknown() { return static_cast<IQelLibrarian*>(this); }

  // Read by the threads of a test, written before they start.
  std::map<std::u16string, std::vector<DriverFakeLocation>> locations;
  // Copied into a locations object when that is made, so it has to be set before the open it
  // should break.
  bool failTexts = false;
  std::atomic<int> resourceRequests{0};
  std::atomic<int> locationsAlive{0};
};

// A service provider whose data type manager provider answers with a marker.
class DriverFakeServices final : public Component<DriverFakeServices, IQelDataTypeManagerProvider> {
 public:
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override {
    lastIid = iid;
    *out = &marker;
    return S_OK;
  }
  // Only its address matters: QueryDataTypeManager hands it out to be compared. It is no interface
  // and must not be called through.
  int marker = 0;
  InterfaceId lastIid = nullptr;
};

}  // namespace vestamar::test
