// "Librarian.QelLibrarianResources" and "Librarian.QelLibrarianLocations":
// the librarian's lists, thin wrappers that own a system cache collection and
// forward to it. Made by ProgID they wrap an empty collection. The wrapped
// collections refer to the system cache's records, so the cache must outlive
// them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/system_cache.h"
#include "library/systemcache/system_cache_collections.h"

namespace Librarian {

// No handler: a null out pointer throws E_POINTER (a long), a failure of the
// wrapped collection the text kSeeLogFileMessage.
class CQelLibrarianResources final
    : public Component<CQelLibrarianResources, DIQelLibrarianResources2, DIQelLibrarianResources,
                       IQelLibrarianResources, IQelHasParent, IQelHasApplication>,
      public NotProvidedSlots<CLSID_Librarian_QelLibrarianResources, DIQelLibrarianResources2,
                              IQelLibrarianResources>,
      public IQelHasParentImpl {
 public:
  CQelLibrarianResources();
  explicit CQelLibrarianResources(std::unique_ptr<IQelSystemCacheResources> collection);
  ~CQelLibrarianResources() override;

  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) override;
  HRESULT GetResourceDriverIds(std::uint32_t first, std::uint32_t count, char16_t** driverIds) override;
  // Wraps the location collection of each resource of the range, parented
  // like this list; entries the range does not reach stay null. E_FAIL (and
  // every entry null) when the range holds no resource.
  HRESULT GetLocations(std::uint32_t first, std::uint32_t count, IUnknown** locations) override;
  // IQelHasApplication: not provided.
  HRESULT GetApplication(InterfaceId iid, void** out) override;

  using IQelHasParentImpl::GetParent;

 private:
  std::unique_ptr<IQelSystemCacheResources> m_collection;
};

// Every operation runs inside the handler: out of memory gives E_OUTOFMEMORY,
// any other failure E_FAIL.
class CQelLibrarianLocations final
    : public Component<CQelLibrarianLocations, DIQelLibrarianLocations, IQelLibrarianLocations, IQelHasParent,
                       IQelHasApplication>,
      public NotProvidedSlots<CLSID_Librarian_QelLibrarianLocations, DIQelLibrarianLocations,
                              IQelLibrarianLocations>,
      public IQelHasParentImpl {
 public:
  CQelLibrarianLocations();
  explicit CQelLibrarianLocations(std::unique_ptr<SystemCache::CQelSystemCacheLocations> collection);
  ~CQelLibrarianLocations() override;

  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetLocationTexts(std::uint32_t first, std::uint32_t count, SystemCacheLocationTexts* texts) override;
  HRESULT GetLocationValues(std::uint32_t first, std::uint32_t count, std::int32_t* versions) override;
  HRESULT GetLocationStates(std::uint32_t first, std::uint32_t count, SystemCacheLocationState* states) override;
  // IQelHasApplication: not provided.
  HRESULT GetApplication(InterfaceId iid, void** out) override;

  using IQelHasParentImpl::GetParent;

 private:
  std::unique_ptr<SystemCache::CQelSystemCacheLocations> m_collection;
};

// A new resources list over `collection` whose parent is `parent`; a parent
// that cannot be set (null) throws its result code as a long.
std::unique_ptr<CQelLibrarianResources> NewQelLibrarianResources(
    IUnknown* parent, std::unique_ptr<IQelSystemCacheResources> collection);

// Wraps `collection` with NewQelLibrarianResources and hands the list out as
// `iid`: S_OK, with null (and the list deleted) when it lacks `iid`.
HRESULT HandOutQelLibrarianResources(IUnknown* parent, std::unique_ptr<IQelSystemCacheResources> collection,
                                     InterfaceId iid, void** out);

}  // namespace Librarian
