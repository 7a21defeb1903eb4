/*
 * Hands out system cache collections as the librarian's own lists, forwarding each query and
 * turning failures into exceptions or result codes. A resources list also wraps the location
 * collections it receives and passes its own parent on to them. Ownership moves in one direction,
 * from the cache's answer into a wrapper and from there to the caller, with smart pointers holding
 * each object in between. The resources list lets exceptions through, while the locations list
 * catches them in its method frame.
 */
#include "library/librarian/librarian_collections.h"

#include <utility>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"

namespace Librarian {

// --- resources ---------------------------------------------------------------

CQelLibrarianResources::CQelLibrarianResources()
    : m_collection(std::make_unique<SystemCache::CQelSystemCacheResources>()) {}

CQelLibrarianResources::CQelLibrarianResources(std::unique_ptr<IQelSystemCacheResources> collection)
    : m_collection(std::move(collection)) {
  // A null collection is replaced by an empty one, so the methods can forward without testing the
  // member.
  if (m_collection == nullptr) m_collection = std::make_unique<SystemCache::CQelSystemCacheResources>();
}

CQelLibrarianResources::~CQelLibrarianResources() = default;

HRESULT CQelLibrarianResources::GetCount(std::uint32_t* count) {
  return WithoutMethodFrame([&]() -> HRESULT {
    if (count == nullptr) ThrowResult(E_POINTER);
    ThrowIfFailedSeeLog(m_collection->GetCount(count));
    return S_OK;
  });
}

HRESULT CQelLibrarianResources::GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) {
  return WithoutMethodFrame([&]() -> HRESULT {
    ThrowIfFailedSeeLog(m_collection->GetResourceIds(first, count, ids));
    return S_OK;
  });
}

HRESULT CQelLibrarianResources::GetResourceDriverIds(std::uint32_t first, std::uint32_t count,
                                                     char16_t** driverIds) {
  return WithoutMethodFrame([&]() -> HRESULT {
    ThrowIfFailedSeeLog(m_collection->GetResourceDriverIds(first, count, driverIds));
    return S_OK;
  });
}

HRESULT CQelLibrarianResources::GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) {
  return WithoutMethodFrame([&]() -> HRESULT {
    if (locations == nullptr) ThrowResult(E_POINTER);
    if (count == 0) return E_FAIL;  // no first entry to fill
    // Room for the collections before they are made, so none can be lost.
    std::vector<std::unique_ptr<IUnknown>> received(count);
    ThrowIfFailedSeeLog(m_collection->GetLocations(first, count, locations));
    // Ownership is taken at once and the caller's entries are cleared, so a later return or
    // exception leaves no pointer to a deleted object in the array.
    for (std::uint32_t i = 0; i < count; ++i) {
      received[i].reset(locations[i]);
      locations[i] = nullptr;
    }
    // An empty first entry means the range starts past the last resource.
    if (received[0] == nullptr) return E_FAIL;

    std::vector<std::unique_ptr<CQelLibrarianLocations>> wrapped(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto* collection = dynamic_cast<SystemCache::CQelSystemCacheLocations*>(received[i].get());
      if (collection == nullptr) continue;  // not filled: the entry stays null
      // Released before the new owner is built, so two owners never hold the same collection. If
      // making the wrapper fails, the temporary pointer deletes it.
      received[i].release();
      wrapped[i] =
          std::make_unique<CQelLibrarianLocations>(std::unique_ptr<SystemCache::CQelSystemCacheLocations>(collection));
      wrapped[i]->SetParent(Parent());  // a list without parent gives lists without parent
    }
    // The array is filled only after every wrapper exists. With a count of 3 and two resources
    // left in the range, entries 0 and 1 get lists and entry 2 is null.
    for (std::uint32_t i = 0; i < count; ++i) {
      locations[i] = wrapped[i] != nullptr ? static_cast<IQelLibrarianLocations*>(wrapped[i].release()) : nullptr;
    }
    return S_OK;
  });
}

HRESULT CQelLibrarianResources::GetApplication(InterfaceId, void**) {
  return AnswerNotProvided(CLSID_Librarian_QelLibrarianResources, 3);
}

std::unique_ptr<CQelLibrarianResources> NewQelLibrarianResources(
    IUnknown* parent, std::unique_ptr<IQelSystemCacheResources> collection) {
  auto resources = std::make_unique<CQelLibrarianResources>(std::move(collection));
  // If this throws, the new list is deleted together with the collection it took over.
  ThrowIfFailed(resources->SetParent(parent));
  return resources;
}

HRESULT HandOutQelLibrarianResources(IUnknown* parent, std::unique_ptr<IQelSystemCacheResources> collection,
                                     InterfaceId iid, void** out) {
  std::unique_ptr<CQelLibrarianResources> resources = NewQelLibrarianResources(parent, std::move(collection));
  void* answer = nullptr;
  // The result code is not looked at; a null answer alone tells that the interface is missing, and
  // the list is then deleted on return.
  resources->QueryInterface(iid, &answer);
  *out = answer;
  if (answer != nullptr) resources.release();  // the caller owns it now
  return S_OK;
}

// --- locations ---------------------------------------------------------------

CQelLibrarianLocations::CQelLibrarianLocations()
    : m_collection(std::make_unique<SystemCache::CQelSystemCacheLocations>()) {}

CQelLibrarianLocations::CQelLibrarianLocations(std::unique_ptr<SystemCache::CQelSystemCacheLocations> collection)
    : m_collection(std::move(collection)) {
  // Same rule as for the resources list: the member is not null after construction.
  if (m_collection == nullptr) m_collection = std::make_unique<SystemCache::CQelSystemCacheLocations>();
}

CQelLibrarianLocations::~CQelLibrarianLocations() = default;

HRESULT CQelLibrarianLocations::GetCount(std::uint32_t* count) {
  // The wrapped list's failure code is thrown here and turned into a result by the frame, so
  // callers do not see exceptions from it.
  return MethodFrame([&] { ThrowIfFailed(m_collection->GetCount(count)); });
}

HRESULT CQelLibrarianLocations::GetLocationTexts(std::uint32_t first, std::uint32_t count,
                                                 SystemCacheLocationTexts* texts) {
  return MethodFrame([&] { ThrowIfFailed(m_collection->GetLocationTexts(first, count, texts)); });
}

HRESULT CQelLibrarianLocations::GetLocationValues(std::uint32_t first, std::uint32_t count,
                                                  std::int32_t* versions) {
  return MethodFrame([&] { ThrowIfFailed(m_collection->GetLocationValues(first, count, versions)); });
}

HRESULT CQelLibrarianLocations::GetLocationStates(std::uint32_t first, std::uint32_t count,
                                                  SystemCacheLocationState* states) {
  return MethodFrame([&] { ThrowIfFailed(m_collection->GetLocationStates(first, count, states)); });
}

HRESULT CQelLibrarianLocations::GetApplication(InterfaceId, void**) {
  return AnswerNotProvided(CLSID_Librarian_QelLibrarianLocations, 3);
}

// Constructing these two objects at program start registers the classes; objects made through the
// registry use the default constructors and so begin with an empty collection.
const ClassRegistration<CQelLibrarianResources> kRegisterResources(CLSID_Librarian_QelLibrarianResources);
const ClassRegistration<CQelLibrarianLocations> kRegisterLocations(CLSID_Librarian_QelLibrarianLocations);

}  // namespace Librarian
